// The gun roster: what a bad entry reads as, and that the shipped roster names only things the
// content has.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/SoundBook.h"
#include "engine/content/BuildList.h"
#include "menus/GunRoster.h"
#include "menus/LocalizationManager.h"
#include "tests/support/Play.h"

namespace {

// Checks the gun roster from two sides: how roster::parse treats texts written here, and whether
// the shipped roster agrees with the rest of the content. The faulty texts run from a table, where
// an entry with a fault is dropped with one error line and its neighbours are kept. A sound text
// then shows which value each field takes, given or absent. The last test loads the real gun list
// and looks up every roster entry in the scenes, buttons, texts and sounds, so a gun added in only
// one of those places fails there.
struct BadRoster {
    const char* name;
    const char* text;
    const char* error;  // the one error line
    // Entries without a fault still count: for [7, {"scene": "a"}] the 7 is dropped and 1 remains.
    int guns;           // entries read despite it
};

// Rows carry one fault each and their messages number guns from one. Values of the wrong type are
// refused, not converted: "5" is no price, 1 is no true, and 2.5 is not rounded. The malfunction
// rate is tried on both sides of its upper limit, where 1000001 is dropped and 1000000 beside it
// is read, giving 1. The rate 99999999999 does not fit a 32-bit int, so it has to be refused by
// its full value and not by what a narrowing would leave.
const BadRoster kBadRosters[] = {
    {"not json", "{", "t.json: not a JSON object with a \"guns\" list", 0},
    {"no list", R"({"guns": 3})", "t.json: not a JSON object with a \"guns\" list", 0},
    {"entry not an object", R"({"guns": [7, {"scene": "a"}]})",
     "t.json: gun 1: an entry is an object; left out", 1},
    {"no scene", R"({"guns": [{"button": "A"}]})", "t.json: gun 1: \"scene\" is missing; left out",
     0},
    {"scene of another type", R"({"guns": [{"scene": 4}]})",
     "t.json: gun 1: \"scene\" is not a string; left out", 0},
    {"repeated scene", R"({"guns": [{"scene": "a"}, {"scene": "a"}]})",
     "t.json: gun 2: the scene \"a\" is listed twice; left out", 1},
    {"key without a way to unlock", R"({"guns": [{"scene": "a", "unlock": "AUnlock"}]})",
     "t.json: gun 1: an \"unlock\" key goes with exactly one of \"price\" and \"video\"; left out",
     0},
    {"price without a key", R"({"guns": [{"scene": "a", "price": 5}]})",
     "t.json: gun 1: an \"unlock\" key goes with exactly one of \"price\" and \"video\"; left out",
     0},
    {"price and video", R"({"guns": [{"scene": "a", "unlock": "K", "price": 5, "video": true}]})",
     "t.json: gun 1: an \"unlock\" key goes with exactly one of \"price\" and \"video\"; left out",
     0},
    {"negative price", R"({"guns": [{"scene": "a", "unlock": "K", "price": -5}]})",
     "t.json: gun 1: \"price\" is not a whole number of gold from 1 to 99999999; left out", 0},
    {"price as text", R"({"guns": [{"scene": "a", "unlock": "K", "price": "5"}]})",
     "t.json: gun 1: \"price\" is not a whole number of gold from 1 to 99999999; left out", 0},
    {"video as a number", R"({"guns": [{"scene": "a", "unlock": "K", "video": 1}]})",
     "t.json: gun 1: \"video\" is not true or false; left out", 0},
    {"malfunction rate of zero", R"({"guns": [{"scene": "a", "malfunctionOneIn": 0}]})",
     "t.json: gun 1: \"malfunctionOneIn\" is not a whole number of rounds from 1 to 1000000; "
     "left out",
     0},
    {"malfunction rate past the rarest", R"({"guns": [{"scene": "a", "malfunctionOneIn": 1000001},
        {"scene": "b", "malfunctionOneIn": 1000000}]})",
     "t.json: gun 1: \"malfunctionOneIn\" is not a whole number of rounds from 1 to 1000000; "
     "left out",
     1},
    {"malfunction rate as a fraction", R"({"guns": [{"scene": "a", "malfunctionOneIn": 2.5}]})",
     "t.json: gun 1: \"malfunctionOneIn\" is not a whole number of rounds from 1 to 1000000; "
     "left out",
     0},
    {"malfunction rate as text", R"({"guns": [{"scene": "a", "malfunctionOneIn": "40"}]})",
     "t.json: gun 1: \"malfunctionOneIn\" is not a whole number of rounds from 1 to 1000000; "
     "left out",
     0},
    {"malfunction rate past any int",
     R"({"guns": [{"scene": "a", "malfunctionOneIn": 99999999999}]})",
     "t.json: gun 1: \"malfunctionOneIn\" is not a whole number of rounds from 1 to 1000000; "
     "left out",
     0},
};

TEST(GunRoster, ABadEntryIsOneErrorLineAndTheRestIsRead) {
    for (const BadRoster& c : kBadRosters) {
        SCOPED_TRACE(c.name);
        sl::LogCapture log;
        auto guns = roster::parse(c.text, "t.json");
        EXPECT_EQ(static_cast<int>(guns.size()), c.guns);
        // One string in the expected list means exactly one error, so an entry that is left out
        // must not be reported twice.
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST(GunRoster, AnEntryReadsEveryFieldAndKeepsItsOwnExtras) {
    sl::LogCapture log;
    auto guns = roster::parse(R"({"guns": [
        {"scene": "a", "button": "A Button", "unlock": "AUnlock", "price": 40, "name": "gun a",
         "calibre": "9x19mm", "voice": "av", "malfunctionOneIn": 25, "jamRate": 0.01},
        {"scene": "b", "unlock": "BUnlock", "video": true},
        {"scene": "c"}]})",
                              "t.json");
    EXPECT_TRUE(log.errors().empty());
    // The indexing below needs all three entries, so a wrong count ends the test.
    ASSERT_EQ(guns.size(), 3u);
    const roster::Gun& a = guns[0];
    EXPECT_EQ(a.scene, "a");
    EXPECT_EQ(a.button, "A Button");
    EXPECT_EQ(a.unlockKey, "AUnlock");
    EXPECT_EQ(a.price, 40);
    EXPECT_FALSE(a.video);
    EXPECT_EQ(a.nameKey, "gun a");
    EXPECT_EQ(a.calibre, "9x19mm");
    EXPECT_EQ(a.voice, "av");
    EXPECT_EQ(a.malfunctionOneIn, 25);
    // The roster has no field of its own for "jamRate"; it is reached through the entry's JSON,
    // which the gun keeps.
    EXPECT_EQ(a.entry.at("jamRate").get<double>(), 0.01);
    // A gun with a price is not free, while the third entry, with neither key nor price nor video,
    // is.
    EXPECT_FALSE(a.free());
    EXPECT_TRUE(guns[1].video);
    EXPECT_EQ(guns[1].price, 0);
    // Zero stands for a rate that was not given. It cannot be confused with a written one, because
    // the parser refuses 0.
    EXPECT_EQ(guns[1].malfunctionOneIn, 0);
    EXPECT_TRUE(guns[2].free());
}

// Every gun of the roster has its scene in the build, its button on the gun list, its name in
// the text table and its fire sounds among the synthesized clips.
TEST(GunRoster, TheShippedRosterNamesWhatTheContentHas) {
    sl::test::Play play;
    // The buttons are looked up in the loaded scene, so the gun list has to be there first.
    play.load("Main");
    const auto& guns = roster::guns();
    // Has to change together with the shipped roster. It also keeps the loop below from passing on
    // an empty list.
    ASSERT_EQ(guns.size(), 9u);
    sl::BuildList build = sl::BuildList::read(SLIDELOCK_CONTENT_DIR);
    const auto clips =
        sl::SoundBook::read(std::filesystem::path(SLIDELOCK_CONTENT_DIR) / "sounds").names();
    // Taken by reference because the lookups below are compared with the address of this very
    // entry.
    for (const roster::Gun& g : guns) {
        SCOPED_TRACE(g.scene);
        // Index 0 is a valid place in the build list, so the test is for not negative.
        EXPECT_GE(build.indexOf(g.scene), 0);
        EXPECT_NE(play.find("Canvas/Guns/" + g.button), nullptr);
        EXPECT_TRUE(LocalizationManager::GetInstance().GetValue(g.nameKey).has_value());
        EXPECT_NE(std::find(clips.begin(), clips.end(), "fire/" + g.voice), clips.end());
        // Pointers are compared, not contents: the lookup must lead back to this entry. Two guns
        // sharing a scene or a button would fail for at least one of them.
        EXPECT_EQ(roster::byScene(g.scene), &g);
        EXPECT_EQ(roster::byButton(g.button), &g);
    }
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
