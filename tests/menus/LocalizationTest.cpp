// The text table and the labels, images and sound switch that follow the stored preferences.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "menus/LocalizationManager.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;

// Loads small scenes written as JSON into a fresh Play and checks what the stored "lang" and
// "music" preferences do to labels, images, the text table and the master volume. A preference a
// test needs is written before its scene is loaded, because the checks that follow loading run no
// frame of their own. A later language change goes through LocalizationManager and needs one frame
// to reach the widgets. Tests that need their own text table point the content folder at a fixture
// before the Play is built.
const char* kLabels = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "start", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                     {"type": "LocalizationText", "key": "menu start"}]},
    {"name": "notice", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                      {"type": "LocalizationText", "key": "health text"}]},
    {"name": "missing", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                       {"type": "LocalizationText", "key": "no such key"}]},
    {"name": "flag", "components": [{"type": "RectTransform"}, {"type": "Image"},
       {"type": "LocalizationImage", "zh": "ui/lang_zh", "en": "ui/lang_en"}]}]}]})";

std::string label(Play& play, const std::string& name) {
    return play.component<sl::Text>("Canvas/" + name).text;
}
// An image without a sprite reads as "none", so a picture that was never set can be told from
// either language's picture.
std::string flag(Play& play) {
    const sl::Sprite* s = play.component<sl::Image>("Canvas/flag").sprite();
    return s ? s->texture : "none";
}

TEST(Localization, LabelsAndImagesFollowALanguageChangeOnTheNextFrame) {
    Play play;
    play.engine().preferences().setString("lang", "zh");
    play.loadText(kLabels);
    EXPECT_EQ(label(play, "start"), "开始游戏");
    EXPECT_EQ(flag(play), "ui/lang_zh");

    // The store is checked before a frame runs and the widgets after one: setLang has to write the
    // preference at once, while the labels and images may lag by a frame.
    LocalizationManager::GetInstance().setLang("en");
    EXPECT_EQ(play.engine().preferences().getString("lang"), "en");
    play.frames(1);
    EXPECT_EQ(label(play, "start"), "Start");
    EXPECT_EQ(flag(play), "ui/lang_en");
}

TEST(Localization, AMissingKeyShowsTheKeyWithOneErrorLine) {
    Play play;
    play.loadText(kLabels);
    // Several frames run so that a label logging its missing key anew in each frame would leave
    // more than one error.
    play.frames(5);
    EXPECT_EQ(label(play, "missing"), "no such key");
    auto errors = play.log().errors();
    // Stops the test on a wrong count, so that errors[0] is not read from an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "the text table \"My/lang\" has no key \"no such key\"");
}

TEST(Localization, AnOddStoredLanguageReadsEnglishAndLeavesImagesAlone) {
    Play play;
    // "fr" is neither of the two languages in the table. The manager keeps the raw value, texts
    // fall back to English, and the image, which has no sprite in the scene, stays without one.
    play.engine().preferences().setString("lang", "fr");
    play.loadText(kLabels);
    EXPECT_EQ(LocalizationManager::GetInstance().language, "fr");
    EXPECT_EQ(label(play, "start"), "Start");
    EXPECT_EQ(flag(play), "none");
}

TEST(Localization, ADoubleSlashIsALineBreak) {
    struct Case {
        const char* key;
        const char* zh;
        const char* en;
    };
    // Each key is both the object's name and its text key. The "odd" row expects the leftover
    // slash after the break, so pairs are matched from the left: one///two gives a break and then
    // /two.
    const Case cases[] = {
        {"middle", "甲\n乙", "one\ntwo"},
        {"leading", "\n甲", "\none"},
        {"trailing", "甲\n", "one\n"},
        {"doubled", "甲\n\n乙", "one\n\ntwo"},
        {"odd", "甲\n/乙", "one\n/two"},
        {"single", "甲/乙", "one/two"},
        {"none", "甲", "one"},
    };
    std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [)";
    // The comma test compares pointers, not text. As c refers into the same array, only the first
    // row matches cases[0].key and gets no comma before it. Keys must stay distinct, since equal
    // literals may share an address and the names would clash.
    for (const Case& c : cases)
        scene += std::string(c.key == cases[0].key ? "" : ",") + R"({"name": ")" + c.key +
                 R"(", "components": [{"type": "RectTransform"}, {"type": "Text"},
                 {"type": "LocalizationText", "key": ")" +
                 c.key + R"("}]})";
    scene += "]}]}";
    for (const char* language : {"zh", "en"}) {
        SCOPED_TRACE(language);
        sl::test::PlayOptions o;
        // The content folder is part of the options, so it is set before the Play is constructed
        // from them.
        o.contentDir = std::string(SLIDELOCK_FIXTURES_DIR) + "/line-breaks";
        Play play(o);
        play.engine().preferences().setString("lang", language);
        play.loadText(scene);
        for (const Case& c : cases)
            EXPECT_EQ(label(play, c.key), language == std::string("zh") ? c.zh : c.en) << c.key;
        EXPECT_NE(LocalizationManager::GetInstance().text("middle").find("//"), std::string::npos)
            << "the table keeps the marks; the label breaks the line";
        EXPECT_TRUE(play.log().errors().empty());
    }
}

TEST(Localization, BadTableLinesAndRepeatedKeysAreNamedAndTheRestIsKept) {
    sl::test::PlayOptions o;
    o.contentDir = std::string(SLIDELOCK_FIXTURES_DIR) + "/bad-lang";
    Play play(o);
    play.engine().preferences().setString("lang", "zh");
    play.loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "split", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                      {"type": "LocalizationText", "key": "split"}]}]}]})");
    auto& m = LocalizationManager::GetInstance();
    EXPECT_EQ(m.text("good"), "好") << "the first entry of a repeated key stays";
    EXPECT_EQ(m.text("extra"), "甲");
    EXPECT_EQ(label(play, "split"), "一\n二");
    auto errors = play.log().errors();
    // The exact count also shows that the entries read above as "extra" and "split" raise no
    // error.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "resources/My/lang.txt:2: a text line needs key=Chinese=English, got \"short=只有两段\"");
    EXPECT_EQ(errors[1],
              "resources/My/lang.txt:4: the key \"good\" is repeated; the first one stays");
}

struct MusicCase {
    const char* name;
    int stored;
    float volume;
    bool onShown, offShown;
};

TEST(MusicManager, TheStoredFlagSetsTheVolumeAndTheControls) {
    // For each stored flag, the volume and the two controls' active states after loading. With 2,
    // both controls stay active as the scene made them and the volume stays at the preset 0.5.
    const MusicCase cases[] = {
        {"sound on", 1, 1, true, false},
        {"sound off", 0, 0, false, true},
        {"another value changes nothing", 2, 0.5f, true, true},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        Play play;
        play.engine().preferences().setInt("music", c.stored);
        // Half volume differs from both results the flag can give, so a volume that was left alone
        // is not mistaken for one that was set.
        sl::Audio::setMasterVolume(0.5f);
        play.loadText(R"({"objects": [{"name": "switch", "components": [{"type": "MusicManager",
             "music_on": {"ref": "switch/on"}, "music_off": {"ref": "switch/off"}}],
           "children": [{"name": "on"}, {"name": "off"}]}]})");
        sl::Transform& controls = play.object("switch").transform();
        EXPECT_FLOAT_EQ(sl::Audio::masterVolume(), c.volume);
        EXPECT_EQ(controls.find("on")->gameObject().activeSelf(), c.onShown);
        EXPECT_EQ(controls.find("off")->gameObject().activeSelf(), c.offShown);
        // The volume is not reached through the Play, so it is put back to full for whatever runs
        // next.
        sl::Audio::setMasterVolume(1);
    }
}

TEST(MusicManager, AnAbsentFlagIsStoredAsOn) {
    Play play;
    play.loadText(R"({"objects": [{"name": "switch", "components": [{"type": "MusicManager"}]}]})");
    // The default of -1 separates a flag that was really written as 1 from one that is still
    // absent.
    EXPECT_EQ(play.engine().preferences().getInt("music", -1), 1);
}

}  // namespace

namespace {

TEST(Localization, AFreshStoreTakesTheChannelsLanguage) {
    for (auto [channel, lang] : {std::pair{"overseas", "en"}, std::pair{"vivo", "zh"}}) {
        SCOPED_TRACE(channel);
        sl::test::Play play;
        // No "lang" is stored here, so the channel decides. The host's answer has to be in place
        // before loading, as the language is checked straight afterwards.
        play.host().results["getChannel"] = std::string(channel);
        play.loadText(R"({"objects": [{"prefab": "bridges"}, {"name": "Canvas",
          "components": [{"type": "Canvas"}], "children": [{"name": "start", "components": [
            {"type": "RectTransform"}, {"type": "Text"},
            {"type": "LocalizationText", "key": "menu start"}]}]}]})");
        EXPECT_EQ(play.engine().preferences().getString("lang"), lang);
        EXPECT_EQ(LocalizationManager::GetInstance().language, lang);
    }
}

}  // namespace
