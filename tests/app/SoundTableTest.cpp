// The sounds as a player's speaker gives them back, read from the table `slidelock sounds`
// writes: the reports carry on a small speaker in the order of their calibres, nothing else is
// as loud as a shot, suppressed shots stay audible, the mechanics clack instead of ringing, and
// no clip sits off zero, clicks at its ends or is flattened at its top.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/SoundBook.h"
#include "tests/support/Play.h"
#include "tests/support/Program.h"
#include "tests/support/Sounds.h"

namespace sl::test::sound_table {
namespace {

using Row = std::map<std::string, std::string>;

// The command runs once for the whole suite, and the tests share its outcome and its table through
// the statics below. A test must leave the rows as it found them, since the next one reads the
// same map.
class SoundTable : public testing::Test {
  protected:
    // A failed run is not reported here. If the table is missing, the first getline yields an
    // empty line, no columns and no rows, so the tests that need rows check outcome_ or rows_
    // themselves.
    static void SetUpTestSuite() {
        folder_ = new TempDir();
        outcome_ = runProgram({"sounds", (folder_->path() / "out").string()}, {}, folder_->path());
        std::ifstream file(folder_->path() / "out" / "sounds.tsv");
        std::string line;
        std::getline(file, line);
        std::vector<std::string> columns = split(line);
        while (std::getline(file, line)) {
            std::vector<std::string> cells = split(line);
            Row row;
            // Stops at the shorter of the two, so a line with too few cells leaves its last
            // columns out of the row, and value() then reports them by name instead of reading
            // past the end.
            for (std::size_t i = 0; i < columns.size() && i < cells.size(); ++i)
                row[columns[i]] = cells[i];
            // Keyed by the clip's name: two lines with one name collapse into a single row, which
            // the row count in the first test would show.
            rows_[row["name"]] = row;
        }
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
        // Without this, a repeated run of the suite in the same process would start with the rows
        // of the previous one.
        rows_.clear();
    }

    // Empty cells between tabs are kept so that later cells stay under their columns: "a", tab,
    // tab, "b" gives three cells. An empty cell after a last tab is dropped, because getline finds
    // nothing left to read.
    static std::vector<std::string> split(const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        return cells;
    }
    // A missing clip or column is recorded as a failure and answered with NAN, so the test goes on
    // to its other clips. Ordered comparisons with NAN are false and fail too. A cell that is not
    // a number makes stod throw, which ends the test.
    static double value(const std::string& clip, const std::string& column) {
        auto row = rows_.find(clip);
        if (row == rows_.end() || !row->second.contains(column)) {
            ADD_FAILURE() << "no " << column << " for " << clip;
            return NAN;
        }
        return std::stod(row->second.at(column));
    }
    static double speaker(const std::string& gun) { return value("fire/" + gun, "speaker_rms_db"); }
    // The slash matters: "fire silence/colt" starts with "fire" but is no report here, so
    // suppressed shots must stay below the quietest report like the other clips.
    static bool isReport(const std::string& name) {
        return name == "fire" || name.starts_with("fire/");
    }
    // Defined by exclusion: a clip added under a new name counts as mechanical, and has to meet
    // the ring limit, unless its name matches one of these exceptions.
    static bool isMechanical(const std::string& name) {
        return !name.starts_with("fire") && !name.starts_with("ui ") && name != "button";
    }

    static TempDir* folder_;
    static Outcome outcome_;
    static std::map<std::string, Row> rows_;
};

TempDir* SoundTable::folder_ = nullptr;
Outcome SoundTable::outcome_;
std::map<std::string, Row> SoundTable::rows_;

// Each name needs two rows, one under "fire/" and one under "fire silence/", or value() fails the
// test.
const char* const kGuns[] = {"ak47", "dragunov", "bush",    "master", "glock",
                             "sar",  "p3",       "shotgun", "colt"};

TEST_F(SoundTable, EveryClipOfTheBookIsWrittenAsAWavFileAndARow) {
    ASSERT_EQ(outcome_.status, 0) << outcome_.output;
    const std::vector<std::string> names = contentSounds().names();
    EXPECT_EQ(rows_.size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(rows_.contains(name));
        std::ifstream wav(folder_->path() / "out" / rows_[name]["file"], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(wav)), {});
        // An assertion, because the checks below cut up the header and subtract 44 from an
        // unsigned size, which would wrap on a shorter file.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        // Bytes 4 to 7 hold the RIFF size and are skipped; this one comparison covers the form
        // name and the tag of the first chunk.
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // 16-bit mono at 48 kHz: two bytes a sample after the 44-byte header.
        EXPECT_EQ(static_cast<double>(bytes.size() - 44) / 2 / 48000, value(name, "seconds"));
    }
}

TEST_F(SoundTable, ThroughASmallSpeakerTheReportsAreOrderedByCalibre) {
    ASSERT_EQ(outcome_.status, 0) << outcome_.output;
    const char* const heavy[] = {"shotgun", "ak47", "dragunov", "bush"};
    const char* const middle[] = {"master", "glock", "sar", "colt"};
    for (const char* loud : heavy) {
        for (const char* quieter : middle) {
            // Only the groups are ranked. Guns within one group may be retuned against each other
            // freely.
            EXPECT_GT(speaker(loud), speaker(quieter)) << loud << " against " << quieter;
            EXPECT_GT(speaker(quieter), speaker("p3")) << quieter << " against the small pistol";
        }
    }
}

TEST_F(SoundTable, EveryReportHasMoreThanItsSubBass) {
    for (const auto& [name, row] : rows_) {
        if (!isReport(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_LT(value(name, "low_share"), 0.6);
    }
}

TEST_F(SoundTable, NothingIsAsLoudAsTheQuietestShot) {
    // Starting from 0 works because the levels are expected to be negative: reports at -9 and -14
    // dB give -14, and the other clips must then lie below -14.
    double quietest = 0;
    for (const auto& [name, row] : rows_)
        if (isReport(name)) quietest = std::min(quietest, value(name, "rms_db"));
    for (const auto& [name, row] : rows_) {
        if (isReport(name)) continue;
        SCOPED_TRACE(name);
        EXPECT_LT(value(name, "rms_db"), quietest);
    }
}

TEST_F(SoundTable, SuppressedShotsStayAudibleOnASmallSpeaker) {
    for (const char* gun : kGuns) {
        SCOPED_TRACE(gun);
        double suppressed = value(std::string("fire silence/") + gun, "speaker_rms_db");
        EXPECT_LT(suppressed, speaker(gun));
        // The lower bound is about one eighth of the amplitude. With a report at -12 dB, the
        // suppressed shot may lie from -30 up to, but not at, -12.
        EXPECT_GE(suppressed, speaker(gun) - 18);
    }
}

TEST_F(SoundTable, MechanicsClackInsteadOfRinging) {
    int mechanical = 0;
    for (const auto& [name, row] : rows_) {
        if (!isMechanical(name)) continue;
        SCOPED_TRACE(name);
        ++mechanical;
        // The old chimes rang 215-220 ms by this measure; a clack is done well before.
        EXPECT_LT(value(name, "ring_s"), 0.2);
    }
    // Guards the loop above, which would pass without checking anything if no name counted as
    // mechanical.
    EXPECT_GT(mechanical, 0);
}

TEST_F(SoundTable, ThePumpsTwoHalvesDiffer) {
    // Back: the lock lets go and the slide runs to its rear stop; forward: it runs home and
    // locks. Each is its own clip, of its own length and colour.
    double back = value("pump/back", "centroid_hz"), forward = value("pump/forward", "centroid_hz");
    // Taking the larger against the smaller leaves open which half is the brighter: 1000 and 1250
    // Hz pass, 1000 and 1150 do not.
    EXPECT_GT(std::max(back, forward), 1.2 * std::min(back, forward));
    EXPECT_NE(value("pump/back", "seconds"), value("pump/forward", "seconds"));
}

TEST_F(SoundTable, NoClipSitsOffZeroClicksAtItsEndsOrIsFlatTopped) {
    // An empty table would otherwise pass, since the loop would have nothing to check.
    ASSERT_FALSE(rows_.empty());
    for (const auto& [name, row] : rows_) {
        SCOPED_TRACE(name);
        // The offset can lie on either side of zero, hence the absolute value.
        EXPECT_LT(std::fabs(value(name, "offset")), 0.01);
        EXPECT_LT(value(name, "end_db"), -40);
        EXPECT_LE(value(name, "flat_run"), 3);
    }
}

// Stands outside the fixture with a folder and content of its own, so the shared table plays no
// part in it.
TEST(SoundsCommand, ABadSoundFileIsAClearErrorAndNoTable) {
    TempDir folder;
    const std::filesystem::path content = folder.path() / "content";
    std::filesystem::create_directories(content / "sounds");
    std::ofstream(content / "build.json") << R"({"scenes": ["x"]})";
    std::ofstream(content / "sounds" / "bad.json")
        << R"({"clips": {"tick": {"seconds": 0.1, "peak": 0.5, "layers": [{"kind": "ring"}]}}})";
    Outcome run =
        runProgram({"--content", content.string(), "sounds", (folder.path() / "out").string()}, {},
                   folder.path());
    // The message must name both the file and the clip, and the table must be absent: the bad
    // content has to be noticed before sounds.tsv is written.
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("sounds/bad.json: clip \"tick\""), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "out" / "sounds.tsv"));
}

}  // namespace
}  // namespace sl::test::sound_table
