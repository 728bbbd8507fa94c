// Every text a player can meet, in each language: every scene of the build, build mode with each
// of its lists open, the reward panels, the desktop stand-ins' screens and toasts. Each label
// must show a text of the current language's table; numbers, counters and a few names pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "engine/content/BuildList.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/render/DrawList.h"
#include "engine/runtime/DrawFrame.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "menus/LocalizationManager.h"
#include "menus/RewardController.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// Texts that read the same in both languages and are no words of the table.
const std::set<std::string> kAllowed = {"SLIDELOCK"};

// A label of digits and signs only: a counter, a price, a gain, a percentage.
bool isNumberish(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') ||
               std::string_view(" +-/%:.x").find(c) != std::string_view::npos;
    });
}

// An address, shown as it stands.
bool isLink(std::string_view line) {
    return line.find("://") != std::string_view::npos && line.find(' ') == std::string_view::npos;
}

struct Walk {
    explicit Walk(const char* language) : play(noRecordingHost()), language(language) {
        // The health notice sets the language from the channel, as on every start.
        host.results["getChannel"] =
            std::string(language == std::string("en") ? "overseas" : "vivo");
        host.results["getReward"] = true;
        host.results["getAge"] = 18;
        play.engine().setHost(&host);
        play.engine().setAds(&ads);
        play.engine().preferences().setString("lang", language);
    }
    ~Walk() {
        play.engine().setHost(nullptr);
        play.engine().setAds(nullptr);
    }
    static PlayOptions noRecordingHost() {
        PlayOptions o;
        o.attachHost = false;
        return o;
    }

    // Every label of the world, shown or hidden (a hidden panel shows later), and every text
    // drawn in this frame.
    void look(const std::string& where) {
        LocalizationManager& table = LocalizationManager::GetInstance();
        ASSERT_EQ(table.language, language);
        const auto& words = language == std::string("zh") ? table.dic1 : table.dic2;
        std::set<std::string> known;
        for (auto& [key, text] : words) {
            known.insert(text);
            // Lines the table breaks with "//" show broken.
            std::string broken = text;
            for (std::size_t at; (at = broken.find("//")) != std::string::npos;)
                broken.replace(at, 2, "\n");
            known.insert(broken);
        }
        auto passes = [&](const std::string& s) {
            return s.empty() || isNumberish(s) || kAllowed.contains(s) || known.contains(s);
        };
        // Lines each of the table or a link as it stands (a notice above its address).
        auto linesPass = [&](const std::string& s) {
            if (s.find('\n') == std::string::npos) return false;
            std::istringstream lines(s);
            for (std::string line; std::getline(lines, line);)
                if (!passes(line) && !isLink(line)) return false;
            return true;
        };
        auto check = [&](std::string_view shown, const std::string& what) {
            std::string s(shown);
            if (passes(s) || linesPass(s)) return;
            if (reported.insert(s).second)
                ADD_FAILURE() << language << ", " << where << ": \"" << s << "\" (" << what
                              << ") is not in the table's " << language << " texts";
        };
        World& world = play.engine().world();
        for (const Scene* scene : {world.activeScene(), &world.keptScene()})
            for (auto& object : scene ? scene->objects() : decltype(scene->objects()){})
                if (auto* text = object->getComponent<Text>(); text && !object->destroyed())
                    check(text->shownText(), object->path());
        DrawList list;
        buildDrawList(play.engine(), list);
        for (const DrawCommand& c : list.commands)
            if (c.kind == DrawCommand::Kind::Text) check(c.text, "drawn");
    }

    SimulatedHost host;
    SimulatedAds ads;
    Play play;
    std::string language;
    std::set<std::string> reported;
};

void walkBuildMode(Walk& w, const std::string& scene) {
    if (!w.play.find("Build Button")) return;
    w.play.tap("Build Button");
    w.play.advance(0.5);
    w.look(scene + " building");
    for (Transform* button : w.play.object("Build Controller/Categories").transform().children()) {
        w.play.tap(button->gameObject().path());
        w.play.advance(0.4);
        w.look(scene + " " + button->gameObject().name());
    }
}

void walkStandIns(Walk& w) {
    w.host.call("alert", {std::string("确定要退出游戏吗？")});
    w.play.frames(1);
    w.look("the quit question");
    w.play.tap("Overlay Screens/Quit Question/Panel/No");
    w.host.call("clickYS", {});
    w.play.frames(1);
    w.look("the privacy notice");
    w.play.tap("Overlay Screens/Privacy Notice/Panel/OK");
    w.host.call("openVideo", {});
    w.play.frames(1);
    w.look("the rewarded video");
    w.play.tap("Overlay Screens/Rewarded Video/Close");
    w.play.frames(1);
    w.look("a video closed early");
    w.play.advance(2.1);
    auto interstitial = w.ads.createInterstitial("walk");
    auto video = w.ads.createRewardedVideo("walk");
    interstitial->load();
    video->load();
    w.play.advance(3);
    interstitial->show();
    w.play.frames(1);
    w.look("an advertisement");
    w.play.tap("Overlay Screens/Advertisement/Close");
    video->show();
    w.play.frames(1);
    w.look("an advertisement video");
    w.play.advance(40);
    for (const char* method : {"moreGame", "openShareIntent", "shareOnFacebook"}) {
        w.host.call(method, {std::string("Slidelock")});
        w.play.frames(1);
        w.look(method);
        w.play.advance(2.1);
    }
    sl::Application::openURL("market://details?id=a.b");
    w.play.frames(1);
    w.look("the store link");
    w.play.advance(2.1);
    for (const char* tip : {"金币不足，请获取足够的金币", "请先解锁之前的关卡", "关卡还未解锁",
                            "Item Successfully Unlocked"}) {
        w.host.call("showTip", {std::string(tip)});
        w.play.frames(1);
        w.look(std::string("the toast ") + tip);
        w.play.advance(2.1);
    }
}

class EveryText : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryText, EveryScenePanelAndStandInScreenSpeaksThePlayersLanguage) {
    Walk w(GetParam());
    for (const std::string& scene : w.play.engine().buildList().scenes()) {
        w.play.load(scene);
        w.play.advance(1.5);
        w.look(scene);
        walkBuildMode(w, scene);
    }
    w.play.load("MainMenu");
    for (const char* panel : {"FreeGoldReward", "FreeUnlockReward", "NewGunReward"}) {
        RewardController::Instance()->ChangeThePanelState(1, panel);
        w.play.advance(0.5);
        w.look(panel);
    }
    walkStandIns(w);
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryText, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sl::test
