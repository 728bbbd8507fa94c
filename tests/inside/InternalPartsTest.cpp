// The guns' internals: what a bad entry reads as, and that the shipped list gives every gun of
// the roster its parts, each with art that draws and a name in both languages.
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "inside/InternalParts.h"
#include "menus/GunRoster.h"
#include "menus/LocalizationManager.h"
#include "tests/support/Play.h"

namespace {

// One row of the bad-input table. The text goes to inside::parse under the file name "t.json", and
// error has to match the logged line word for word, file name included.
struct BadInside {
    const char* name;
    const char* text;
    const char* error;  // the one error line
    int parts;          // parts of gun "a" read despite it
};

// Each row has to lead to exactly one error line. Part numbers in the messages count from 1, so in
// [7, bolt] the 7 is "part 1" and the bolt after it is still read, which gives a count of 1. In
// the last row the fault lies in "cut", so gun "a" keeps its part.
const BadInside kBadInsides[] = {
    {"not json", "{", "t.json: not a JSON object with a \"guns\" object", 0},
    {"guns as a list", R"({"guns": []})", "t.json: not a JSON object with a \"guns\" object", 0},
    {"parts not a list", R"({"guns": {"a": 3}})", "t.json: a: not a list of parts; left out", 0},
    {"part not an object", R"({"guns": {"a": [7, {"part": "bolt", "follows": "slider"}]}})",
     "t.json: a: part 1: a part is an object; left out", 1},
    {"no part name", R"({"guns": {"a": [{"follows": "slider"}]}})",
     "t.json: a: part 1: \"part\" is not a name of lower-case letters and underscores; left out",
     0},
    {"part name climbing out of its folder",
     R"({"guns": {"a": [{"part": "../x", "follows": "slider"}]}})",
     "t.json: a: part 1: \"part\" is not a name of lower-case letters and underscores; left out",
     0},
    {"unknown motion", R"({"guns": {"a": [{"part": "bolt", "follows": "wind"}]}})",
     "t.json: a: part 1: \"follows\" is not one of slider, hammer, trigger, magazine, chamber; "
     "left out",
     0},
    {"motion missing", R"({"guns": {"a": [{"part": "bolt"}]}})",
     "t.json: a: part 1: \"follows\" is not one of slider, hammer, trigger, magazine, chamber; "
     "left out",
     0},
    {"repeated part",
     R"({"guns": {"a": [{"part": "bolt", "follows": "slider"}, {"part": "bolt", "follows": "hammer"}]}})",
     "t.json: a: part 2: the part \"bolt\" is listed twice; left out", 1},
    {"place not a pair", R"({"guns": {"a": [{"part": "bolt", "follows": "slider", "at": [1]}]}})",
     "t.json: a: part 1: \"at\" is not a pair of numbers; left out", 0},
    {"negative lag", R"({"guns": {"a": [{"part": "bolt", "follows": "slider", "lag": -1}]}})",
     "t.json: a: part 1: \"lag\" is not a distance from 0 to 100; left out", 0},
    {"art climbing out of its folder",
     R"({"guns": {"a": [{"part": "bolt", "art": "../bolt", "follows": "slider"}]}})",
     "t.json: a: part 1: \"art\" is not a name of lower-case letters and underscores; left out", 0},
    {"turn without a lag",
     R"({"guns": {"a": [{"part": "bolt_lugs", "follows": "slider", "turns": 35}]}})",
     "t.json: a: part 1: \"turns\" needs the \"lag\" the bolt turns over; left out", 0},
    {"turn past a right angle",
     R"({"guns": {"a": [{"part": "bolt_lugs", "follows": "slider", "lag": 0.1, "turns": 120}]}})",
     "t.json: a: part 1: \"turns\" is not an angle above 0 and up to 90 degrees; left out", 0},
    {"order not whole", R"({"guns": {"a": [{"part": "bolt", "follows": "slider", "order": 1.5}]}})",
     "t.json: a: part 1: \"order\" is not a whole number; left out", 0},
    {"cut of a gun with no internals",
     R"({"guns": {"a": [{"part": "bolt", "follows": "slider"}]}, "cut": {"b": ["body"]}})",
     "t.json: cut: b has no internals; left out", 1},
};

TEST(InternalParts, ABadEntryIsOneErrorLineAndTheRestIsRead) {
    for (const BadInside& c : kBadInsides) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that the errors compared below come from this row's parse
        // alone.
        sl::LogCapture log;
        auto guns = inside::parse(c.text, "t.json");
        // Stays 0 both when gun "a" is absent from the result and when it is there with no parts,
        // so the table doesn't tell these two cases apart.
        int parts = 0;
        for (const inside::GunInside& g : guns)
            if (g.gun == "a") parts = static_cast<int>(g.parts.size());
        EXPECT_EQ(parts, c.parts);
        // Comparing the whole list fails on a second error line as well as on a missing or
        // reworded one.
        EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
    }
}

TEST(InternalParts, APartReadsItsMotionSpriteAndName) {
    sl::LogCapture log;
    auto guns = inside::parse(
        R"({"guns": {"a": [{"part": "carrier", "follows": "slider"},
                           {"part": "hammer", "follows": "hammer"},
                           {"part": "sear", "follows": "trigger"},
                           {"part": "follower", "follows": "magazine"},
                           {"part": "chambered_round", "follows": "chamber"}]}})",
        "t.json");
    EXPECT_TRUE(log.errors().empty());
    // An ASSERT and not an EXPECT, because guns[0] is indexed next and the test has to stop if it
    // isn't there.
    ASSERT_EQ(guns.size(), 1u);
    const auto& parts = guns[0].parts;
    ASSERT_EQ(parts.size(), 5u);
    // In the order of the parts in the JSON above. The loop compares by index, so it also checks
    // that parse keeps the listed order.
    const inside::Follows motions[] = {inside::Follows::Slider, inside::Follows::Hammer,
                                       inside::Follows::Trigger, inside::Follows::Magazine,
                                       inside::Follows::Chamber};
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i].follows, motions[i]);
    // With no "art" given, the part's own name ends the sprite path. The gun's name is passed in
    // for the sprite but not for the name key, so guns with a part of the same name share one text
    // entry.
    EXPECT_EQ(parts[0].sprite("a"), "inside/a/carrier");
    EXPECT_EQ(parts[4].nameKey(), "inside chambered_round");
}

// The hammer sets nearly all the optional fields, the bolt leaves them out to show the defaults,
// and the lugs carry the turn.
TEST(InternalParts, APartReadsItsPlaceAndAGunItsCutParts) {
    sl::LogCapture log;
    auto guns = inside::parse(
        R"({"guns": {"a": [{"part": "hammer", "follows": "hammer", "on": "pivot/recoil/x",
                            "at": [0.5, -1], "pivot": [0.5, 0.2], "order": 9, "lag": 0.1,
                            "stroke": 0.3, "compresses": true, "rise": 1.2, "cocked": [55, 75]},
                           {"part": "bolt", "art": "bolt_body", "follows": "slider"},
                           {"part": "bolt_lugs", "follows": "slider", "lag": 0.15, "turns": 35}]},
            "cut": {"a": ["pivot/recoil/body"]}})",
        "t.json");
    EXPECT_TRUE(log.errors().empty());
    ASSERT_EQ(guns.size(), 1u);
    ASSERT_EQ(guns[0].parts.size(), 3u);
    const inside::InternalPart& h = guns[0].parts[0];
    EXPECT_EQ(h.on, "pivot/recoil/x");
    EXPECT_FLOAT_EQ(h.at.x, 0.5f);
    EXPECT_FLOAT_EQ(h.at.y, -1);
    EXPECT_FLOAT_EQ(h.pivot.y, 0.2f);
    EXPECT_EQ(h.order, 9);
    EXPECT_FLOAT_EQ(h.lag, 0.1f);
    EXPECT_FLOAT_EQ(h.stroke, 0.3f);
    EXPECT_TRUE(h.compresses);
    EXPECT_FLOAT_EQ(h.rise, 1.2f);
    // The single key "cocked" fills three fields: its presence sets the flag, and [55, 75] gives
    // the held angle and then the carried angle.
    EXPECT_TRUE(h.cockedByCarrier);
    EXPECT_FLOAT_EQ(h.heldAngle, 55);
    EXPECT_FLOAT_EQ(h.carriedAngle, 75);
    const inside::InternalPart& b = guns[0].parts[1];
    EXPECT_EQ(b.on, "pivot/recoil") << "a part rides on the gun's frame unless told";
    EXPECT_FALSE(b.cockedByCarrier);
    EXPECT_FLOAT_EQ(b.turn, 0);
    // "art" takes the place of the part's name in the path, so this ends in bolt_body and not
    // bolt. The hammer has no "art" and falls back to its name.
    EXPECT_EQ(b.sprite("a"), "inside/a/bolt_body");
    EXPECT_EQ(h.sprite("a"), "inside/a/hammer");
    // Accepted because the entry also has a "lag" of 0.15; the table of bad entries shows the same
    // turn of 35 refused without one.
    EXPECT_FLOAT_EQ(guns[0].parts[2].turn, 35);
    // "cut" stands beside "guns" in the JSON, keyed by gun name, and its list ends up on the entry
    // of that gun.
    EXPECT_EQ(guns[0].cut, std::vector<std::string>{"pivot/recoil/body"});
}

// Every gun of the roster has internals, every internal part's sprite is in the content and has
// a size, and its name is in the text table in both languages.
TEST(InternalParts, EveryGunHasItsInternalsDrawnAndNamed) {
    // Kept alive for the whole test, as its log is checked at the very end.
    sl::test::Play play;
    play.load("Main");
    const auto& table = LocalizationManager::GetInstance();
    // A fixed count, so an empty roster can't pass by skipping the loop. It has to be changed
    // whenever a gun joins or leaves the roster.
    ASSERT_EQ(roster::guns().size(), 9u);
    for (const roster::Gun& g : roster::guns()) {
        SCOPED_TRACE(g.scene);
        // The gun's scene name is both the key to its internals and the folder in its sprites'
        // paths, so the names in the shipped list must match the roster's.
        const inside::GunInside* gun = inside::of(g.scene);
        ASSERT_NE(gun, nullptr);
        EXPECT_GE(gun->parts.size(), 4u);
        for (const inside::InternalPart& part : gun->parts) {
            SCOPED_TRACE(part.part);
            const sl::Sprite* sprite = sl::Resources::sprite(part.sprite(g.scene));
            // Stops the test at the first part with no sprite, since its size is read through the
            // pointer next.
            ASSERT_NE(sprite, nullptr);
            EXPECT_GT(sprite->textureSize.x, 0);
            EXPECT_GT(sprite->textureSize.y, 0);
            EXPECT_TRUE(table.dic1.count(part.nameKey()));
            EXPECT_TRUE(table.dic2.count(part.nameKey()));
            // Catches a name copied from one language to the other untranslated. A word spelled
            // alike in both would fail here too.
            EXPECT_NE(table.dic1.at(part.nameKey()), table.dic2.at(part.nameKey()));
        }
    }
    // The loop only goes from roster to internals. Equal counts cover the other direction: a tenth
    // entry for a gun outside the roster would pass the loop but fail here.
    EXPECT_EQ(inside::all().size(), roster::guns().size());
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
