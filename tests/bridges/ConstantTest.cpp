// The channel-service bridge in each of its modes: test mode, off the phone (no host, or the
// developer's editor) and on the phone; and the rewarded-video request through RewardNode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridges/Constant.h"
#include "engine/core/Messages.h"
#include "engine/platform/Application.h"
#include "menus/RewardNode.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;
using sl::test::PlayOptions;

// One scene with both bridge components on "Bridges" and the reward receiver beneath it. The flag
// is written into the JSON as a bare true or false, so the component reads it the way it would
// from a real scene.
std::string bridgeScene(bool isTest) {
    return std::string(R"({"objects": [{"name": "Bridges", "components": [
        {"type": "Constant", "isTest": )") +
           (isTest ? "true" : "false") + R"(}, {"type": "AndroidPlugins"}],
        "children": [{"name": "RewardNode", "components": [{"type": "RewardNode"}]}]}]})";
}

enum class Mode { Test, NoHost, Editor, Phone };

struct ModeCase {
    const char* name;
    Mode mode;
};

// Test mode keeps the recording host attached, which lets the tests prove that it is left alone
// even when present. The editor has a host as well and differs from the phone by devMode alone;
// test mode itself comes from the scene's flag.
PlayOptions optionsFor(Mode m) {
    PlayOptions o;
    o.attachHost = m != Mode::NoHost;
    o.devMode = m == Mode::Editor;
    return o;
}

// Each answer differs from what the bridge holds off the phone, such as 5 against 0 or "oppo"
// against "xiaomi", so a host answer that was ignored would show.
void answerAsAPhone(sl::RecordingHost& host) {
    host.results["getStatus"] = 5;
    host.results["getAdProj"] = false;
    host.results["getReward"] = false;
    host.results["getChannel"] = std::string("oppo");
    host.results["getAge"] = 16;
}

// One operation and what it should do in the modes. Answers are compared as text, so that numbers,
// flags and strings fit one table; an operation that returns nothing answers with an empty string.
struct OpCase {
    const char* name;
    std::function<std::string(Constant&)> run;
    const char* logLine;  // null: no line
    // False for clickYS, showTip and wuchu, which write their line outside test mode only.
    bool loggedInTestMode;
    const char* hostMethod;
    const char* testAnswer;
    const char* offAnswer;
    const char* phoneAnswer;
};

std::string text(bool b) {
    return b ? "true" : "false";
}

// The getters log the value held before the call: on the phone getStatus answers 5 but still logs
// "getStatus0". The line for getAge is split into two literals because a hex escape takes in as
// many hex digits as follow, so an 8 directly after it would become part of the escape. The void
// operations use the comma operator to call first and then return an empty string.
const OpCase kOps[] = {
    {"getStatus", [](Constant& c) { return std::to_string(c.getStatus()); }, "getStatus0", true,
     "getStatus", "0", "0", "5"},
    {"getAdProj", [](Constant& c) { return text(c.getAdProj()); }, "getAdProjtrue", true,
     "getAdProj", "false", "true", "false"},
    {"getReward", [](Constant& c) { return text(c.getReward()); }, "getReward\xEF\xBC\x9Atrue",
     true, "getReward", "false", "true", "false"},
    {"getChannel", [](Constant& c) { return c.getChannel(); }, "getChannel\xEF\xBC\x9Axiaomi", true,
     "getChannel", "none", "xiaomi", "oppo"},
    {"getAge", [](Constant& c) { return std::to_string(c.getAge()); },
     "getAge\xEF\xBC\x9A"
     "8",
     true, "getAge", "18", "8", "16"},
    {"moreGame", [](Constant& c) { return c.moreGame(), std::string(); }, "moreGame", true,
     "moreGame", "", "", ""},
    {"clickYS", [](Constant& c) { return c.clickYS(), std::string(); }, "clickYS", false, "clickYS",
     "", "", ""},
    {"changeState", [](Constant& c) { return c.changeState(4), std::string(); }, "changeState4",
     true, "changeState", "", "", ""},
    {"showTip", [](Constant& c) { return c.showTip("金币不足"), std::string(); },
     "showTip\xEF\xBC\x9A金币不足", false, "showTip", "", "", ""},
    {"wuchu", [](Constant& c) { return c.wuchu(), std::string(); }, "wuchu", false, "wuchu", "", "",
     ""},
};

const ModeCase kModes[] = {
    {"test mode", Mode::Test},
    {"no host", Mode::NoHost},
    {"editor", Mode::Editor},
    {"phone", Mode::Phone},
};

// Matches whole lines exactly, anywhere in the log. It tells that a line was written, not when or
// how often.
bool logged(const Play& play, const std::string& line) {
    for (auto& l : play.log().lines())
        if (l.text == line) return true;
    return false;
}

TEST(ConstantTest, EveryOperationLogsCallsAndAnswersAsItsModeSays) {
    for (const ModeCase& m : kModes) {
        for (const OpCase& op : kOps) {
            SCOPED_TRACE(std::string(m.name) + ": " + op.name);
            // A new game for each pair of mode and operation, because answers kept from one call
            // would change what a later call logs and returns.
            Play play(optionsFor(m.mode));
            answerAsAPhone(play.host());
            // The scene's flag is set for test mode alone; the other three modes differ by the
            // options given to Play.
            play.loadText(bridgeScene(m.mode == Mode::Test));
            Constant& c = play.component<Constant>("Bridges");
            std::string answer = op.run(c);

            bool test = m.mode == Mode::Test;
            // Outside test mode each operation must log its line; within it, the table decides.
            EXPECT_EQ(logged(play, op.logLine), !test || op.loggedInTestMode);
            bool phone = m.mode == Mode::Phone;
            // A single call on the phone and none elsewhere, although the host is also attached in
            // test mode and in the editor.
            EXPECT_EQ(play.host().count(op.hostMethod), phone ? 1 : 0);
            // Test mode is asked first, so its answers win over those of the host.
            EXPECT_EQ(answer, test ? op.testAnswer : phone ? op.phoneAnswer : op.offAnswer);
        }
    }
}

TEST(ConstantTest, OnThePhoneAnswersAreKeptAndLoggedByTheNextCall) {
    Play play;
    answerAsAPhone(play.host());
    play.loadText(bridgeScene(false));
    Constant& c = play.component<Constant>("Bridges");
    EXPECT_EQ(c.getChannel(), "oppo");
    EXPECT_EQ(c.sChannel, "oppo");
    // The first call logged the channel held at the start and then stored "oppo"; only this second
    // call can log the stored one.
    c.getChannel();
    EXPECT_TRUE(logged(play, "getChannel\xEF\xBC\x9Aoppo"));
    c.changeState(6);
    c.showTip("hi");
    // Two getChannel calls, changeState and showTip make four, so entries 2 and 3 are the last
    // two. It also shows that the answer is asked for again each time, not served from the kept
    // value.
    ASSERT_EQ(play.host().calls.size(), 4u);
    EXPECT_EQ(play.host().calls[2].args, std::vector<sl::HostValue>{6});
    EXPECT_EQ(play.host().calls[3].args, std::vector<sl::HostValue>{std::string("hi")});
}

TEST(ConstantTest, AnAnswerOfTheWrongKindKeepsTheHeldValue) {
    Play play;
    play.host().results["getAge"] = std::string("sixteen");
    play.loadText(bridgeScene(false));
    // 8 is what the bridge holds before the host is asked; a string where a number is due must not
    // replace it.
    EXPECT_EQ(play.component<Constant>("Bridges").getAge(), 8);
}

TEST(ConstantTest, ExitQuitsAtOnceInTestModeAsksTheHostOnThePhoneAndIsIgnoredOffIt) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.name);
        Play play(optionsFor(m.mode));
        play.loadText(bridgeScene(m.mode == Mode::Test));
        play.component<Constant>("Bridges").exit();
        EXPECT_TRUE(logged(play, "exit"));
        // Quitting directly belongs to test mode. On the phone the host is asked and the engine
        // keeps running, and off the phone the call leaves its log line and nothing else.
        EXPECT_EQ(play.engine().quitRequested(), m.mode == Mode::Test);
        EXPECT_EQ(play.host().count("exit"), m.mode == Mode::Phone ? 1 : 0);
    }
}

TEST(ConstantTest, TestModeFromTheCommandLineOverridesTheScene) {
    Play play;
    // Set before the scene loads, since the component takes it over while loading. The scene
    // itself says false and a host is attached, so without the switch this would be the phone
    // mode.
    play.engine().application().testModeOn = true;
    play.loadText(bridgeScene(false));
    Constant& c = play.component<Constant>("Bridges");
    EXPECT_TRUE(c.isTest);
    EXPECT_EQ(c.getChannel(), "none");
    EXPECT_EQ(play.host().calls.size(), 0u);
}

TEST(ConstantTest, ASecondConstantLeavesTheFirstInPlace) {
    Play play;
    play.loadText(R"({"objects": [{"name": "a", "components": [{"type": "Constant"}]},
                                  {"name": "b", "components": [{"type": "Constant"}]}]})");
    // The instance must remain the component on the first object; letting the second take its
    // place would redirect code that goes through the static pointer.
    EXPECT_EQ(Constant::instance, &play.component<Constant>("a"));
    EXPECT_TRUE(logged(play, "Constant Start"));
}

TEST(ConstantTest, ControlsReportPlayStatesAndABadOneIsAnErrorThatReachesNoHost) {
    Play play;
    // Controls pass their argument as text, which the bridge turns into an integer. The two
    // buttons span -400 to -200 and 200 to 400 across, so each tap reaches one of them.
    play.loadText(R"({"objects": [
        {"name": "Bridges", "components": [{"type": "Constant", "isTest": false}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Build", "components": [
            {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
              {"target": "Bridges", "component": "Constant", "call": "changeState", "arg": "6"}]}]},
          {"name": "Broken", "components": [
            {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
            {"type": "Image"},
            {"type": "Button", "onClick": [
              {"target": "Bridges", "component": "Constant", "call": "changeState", "arg": "6x"}]}]}
        ]}]})");
    play.tap("Canvas/Build");
    EXPECT_EQ(play.host().count("changeState"), 1);
    play.tap("Canvas/Broken");
    // Still 1: "6x" must be refused as a whole and not read as 6 up to the stray letter.
    EXPECT_EQ(play.host().count("changeState"), 1);
    ASSERT_EQ(play.log().errors().size(), 1u);
    EXPECT_NE(play.log().errors()[0].find("changeState takes an integer, not \"6x\""),
              std::string::npos);
}

// Rewarded videos: the host answers an "openVideo" with the message "RewardSuccess".
struct Rewards {
    // With the default options and isTest false this is the phone mode, where a reward has to wait
    // for hostAnswers().
    explicit Rewards(bool isTest, PlayOptions o = {}) : play(o) {
        play.loadText(bridgeScene(isTest));
    }
    // Looked up at each call, so it stays right after a test has loaded another scene.
    Constant& constant() { return play.component<Constant>("Bridges"); }
    // Plays the host's part: the message goes to the object by name, as one from the phone would,
    // and a frame passes before the test looks at the result.
    void hostAnswers() {
        sl::Messages::send("RewardNode", "RewardSuccess");
        play.frames(1);
    }
    Play play;
};

TEST(ConstantTest, OnlyTheLatestVideoRequestIsRewardedOnceForEachSuccess) {
    Rewards r(false);
    int first = 0, second = 0;
    r.constant().openVideo([&] { ++first; });
    // Replaces the first request, though both reach the host. A success does not clear the
    // request, so a second one grants it again.
    r.constant().openVideo([&] { ++second; });
    EXPECT_EQ(r.play.host().count("openVideo"), 2);
    EXPECT_EQ(second, 0);  // nothing before the host answers
    r.hostAnswers();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    r.hostAnswers();
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(logged(r.play, "RewardSuccess"));
}

TEST(ConstantTest, InTestModeOrOffThePhoneTheRewardComesAtOnce) {
    for (const ModeCase& m : kModes) {
        // On the phone the reward waits for the host, so that mode is left to the other tests.
        if (m.mode == Mode::Phone) continue;
        SCOPED_TRACE(m.name);
        Rewards r(m.mode == Mode::Test, optionsFor(m.mode));
        int granted = 0;
        r.constant().openVideo([&] { ++granted; });
        EXPECT_EQ(granted, 1);
        EXPECT_EQ(r.play.host().count("openVideo"), 0);
        EXPECT_TRUE(logged(r.play, "openVideo"));
    }
}

TEST(ConstantTest, ASuccessWithNothingPendingGrantsNothing) {
    Rewards r(false);
    // No request was made, so the receiver must cope with an empty callback: it logs the message
    // and raises no error.
    r.hostAnswers();
    EXPECT_TRUE(logged(r.play, "RewardSuccess"));
    EXPECT_TRUE(r.play.log().errors().empty());
}

TEST(ConstantTest, ASuccessAfterTheSceneWasLeftGrantsNothing) {
    Rewards r(false);
    int granted = 0;
    r.constant().openVideo([&] { ++granted; });
    // Loading another scene drops the pending request. Its callback could refer to objects of the
    // scene that was left, so a late success must not run it.
    r.play.loadText(bridgeScene(false), "elsewhere");
    r.hostAnswers();
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(r.play.log().errors().empty());
}

TEST(ConstantTest, TheRewardNodeIsKeptAndStaysTheOnlyReceiver) {
    Rewards r(false);
    RewardNode* node = RewardNode::instance();
    ASSERT_NE(node, nullptr);
    r.play.loadText(bridgeScene(false), "elsewhere");
    // The second scene brings a RewardNode of its own, but the one kept from the first remains the
    // instance.
    EXPECT_EQ(RewardNode::instance(), node);
    int granted = 0;
    r.constant().openVideo([&] { ++granted; });
    r.hostAnswers();
    // One success grants one reward, so the new scene's copy does not answer as a second receiver.
    EXPECT_EQ(granted, 1);
}

}  // namespace
