/*
 * Attaches a simulated host in place of the one Play would bring, and checks its prepared answers,
 * its vibration callback and the reward that reaches the scene's RewardNode once the video's half
 * second is over.
 */
#include <gtest/gtest.h>

#include "engine/platform/SimulatedHost.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

TEST(SimulatedHost, VibratesAnswersQueriesAndRewardsAVideoLater) {
    PlayOptions o;
    o.attachHost = false;
    Play play(o);
    play.loadText(
        R"({"objects": [{"name": "RewardNode", "components": [{"type": "Probe", "label": "node"}]}]})");
    SimulatedHost host;
    host.results["getChannel"] = std::string("none");
    int vibrated = 0;
    host.onVibrate = [&](int ms) { vibrated += ms; };
    host.videoSeconds = 0.5;
    play.engine().setHost(&host);

    EXPECT_EQ(HostActivity::asString(host.call("getChannel", {})), "none");
    host.call("Vibrate", {50});
    EXPECT_EQ(vibrated, 50);
    host.call("openVideo", {});
    Probe::journal().clear();
    // 40 frames of 1/64 s are 0.625 s, enough to pass the half second and to show a second reward
    // if one came.
    play.frames(40);
    auto& j = Probe::journal();
    EXPECT_EQ(std::count(j.begin(), j.end(), "node reward"), 1);
    // Not before the video's half second has passed: in the 32nd frame of 1/64 s, before
    // that frame's own step.
    auto reward = std::find(j.begin(), j.end(), "node reward");
    EXPECT_EQ(std::count(j.begin(), reward, "node frame"), 31);
    EXPECT_TRUE(play.log().errors().empty());
    EXPECT_EQ(host.count("openVideo"), 1);
    // The host is declared after `play` and so is destroyed before it; the engine must let go of
    // it first.
    play.engine().setHost(nullptr);
}

}  // namespace
}  // namespace sl::test
