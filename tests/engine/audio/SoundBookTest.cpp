/*
 * Writes small JSON sound files into a temporary folder, has SoundBook::read load them, and checks
 * which clips survive, what is logged and what make renders. The LogCapture must exist before the
 * read, since the errors are logged while it runs. The fault table expects a bad clip to cost one
 * error line and an errorCount of 1 while its neighbours stay usable. The later tests cover a clip
 * derived from another through "like", and paths that hold no sound files.
 */
#include "engine/audio/SoundBook.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "tests/support/Play.h"

namespace sl {
namespace {

// A complete, valid clip object that the tests splice into larger JSON texts as the value of a
// clip name. The derived clip further down is measured against its 0.05 s and its peak of 0.5.
const char* const kTick =
    R"({"seconds": 0.05, "peak": 0.5, "layers": [{"kind": "knock", "freq": 3000, "q": 8,
        "decay": 0.0004, "gain": 1}]})";

// One faulty folder. An empty list of names means that the fault leaves no clip in the book.
struct BookCase {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
    const char* says;                // in the one error line
    std::vector<std::string> names;  // what the book still holds
};

TEST(SoundBook, EachFaultIsOneErrorNamingFileAndClipAndSpoilsOnlyItsClip) {
    const BookCase cases[] = {
        {"not JSON", {{"a.json", "{"}}, "sounds/a.json: not a JSON object", {}},
        {"an unknown layer kind",
         {{"a.json",
           std::string(R"({"clips": {"ok": )") + kTick +
               R"(, "bad": {"seconds": 0.1, "peak": 0.5, "layers": [{"kind": "ring", "gain": 1}]}}})"}},
         "sounds/a.json: clip \"bad\": layer 1: unknown layer kind \"ring\"",
         {"ok"}},
        {"an unknown field",
         {{"a.json",
           R"({"clips": {"bad": {"seconds": 0.1, "peak": 0.5, "loud": 1, "layers": []}}})"}},
         "clip \"bad\": unknown field \"loud\"",
         {}},
        {"a number out of range",
         {{"a.json", R"({"clips": {"bad": {"seconds": 0.1, "peak": 1.5, "layers": []}}})"}},
         "clip \"bad\": \"peak\" is 1.5, not above 0 up to 1",
         {}},
        {"a missing field",
         {{"a.json",
           R"({"clips": {"bad": {"seconds": 0.1, "peak": 0.5, "layers": [{"kind": "noise", "gain": 1}]}}})"}},
         "clip \"bad\": layer 1: \"length\" is missing",
         {}},
        {"a seed of zero",
         {{"a.json",
           R"({"clips": {"bad": {"seconds": 0.1, "peak": 0.5, "layers": [{"kind": "noise", "length": 0.1, "attack": 0, "decay": 0.01, "low": 100, "high": 900, "gain": 1, "seed": 0}]}}})"}},
         "clip \"bad\": layer 1: \"seed\" is 0",
         {}},
        {"a voice of a clip that is not there",
         {{"a.json", std::string(R"({"clips": {"tick": )") + kTick +
                         R"(, "tick/small": {"like": "tack", "pitch": 2, "pace": 0.5}}})"}},
         "clip \"tick/small\": \"like\" names \"tack\"",
         {"tick"}},
        {"a clip given twice",
         {{"a.json", std::string(R"({"clips": {"tick": )") + kTick + "}}"},
          {"b.json", std::string(R"({"clips": {"tick": )") + kTick + "}}"}},
         "sounds/b.json: clip \"tick\" is given a second time",
         {"tick"}},
    };
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        // The temporary stream is flushed and closed at the end of this statement, so the text is
        // on disk before the folder is read.
        for (const auto& [name, text] : c.files) std::ofstream(folder.path() / name) << text;
        LogCapture log;
        SoundBook book = SoundBook::read(folder.path());
        // Asserted, because the next line indexes the first error.
        ASSERT_EQ(log.errors().size(), 1u);
        // A substring match, so a row may leave out the file name, as the one for "loud" does.
        EXPECT_NE(log.errors()[0].find(c.says), std::string::npos) << log.errors()[0];
        EXPECT_EQ(book.errorCount(), 1);
        // The whole list is compared, so a faulty clip left in the book fails here. With the clip
        // given twice, "tick" must be listed once.
        EXPECT_EQ(book.names(), c.names);
    }
}

TEST(SoundBook, AVoiceIsItsClipAtAnotherPitchAndPace) {
    test::TempDir folder;
    std::ofstream(folder.path() / "a.json")
        << std::string(R"({"clips": {"tick": )") + kTick +
               R"(, "tick/small": {"like": "tick", "pitch": 2, "pace": 0.5, "peak": 0.25}}})";
    SoundBook book = SoundBook::read(folder.path());
    ASSERT_EQ(book.errorCount(), 0);
    std::optional<ClipData> tick = book.make("tick"), small = book.make("tick/small");
    ASSERT_TRUE(tick && small);
    EXPECT_EQ(small->name, "tick/small");
    // A pace of 0.5 halves the length, from 0.05 s to 0.025 s; doubling the pitch must not shorten
    // it further.
    EXPECT_EQ(small->samples.size(), tick->samples.size() / 2);
    float loudest = 0;
    for (float s : small->samples) loudest = std::max(loudest, std::fabs(s));
    // The voice's own peak of 0.25 replaces the 0.5 of "tick".
    EXPECT_FLOAT_EQ(loudest, 0.25f);
    // A voice that is not defined does not fall back to the clip named before the slash.
    EXPECT_FALSE(book.make("tick/large").has_value());
}

// A content folder may have no sounds at all; a sounds path that is not a folder is a fault.
TEST(SoundBook, AMissingFolderHoldsNoClipsAndAFileInItsPlaceIsAnError) {
    // One capture spans both reads. It must still be empty after the first, so the single error
    // counted at the end belongs to the second.
    LogCapture log;
    EXPECT_TRUE(SoundBook::read("/nonexistent/sounds").names().empty());
    EXPECT_TRUE(log.errors().empty());
    SoundBook book = SoundBook::read("/dev/null");
    EXPECT_EQ(book.errorCount(), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("/dev/null"), std::string::npos);
}

}  // namespace
}  // namespace sl
