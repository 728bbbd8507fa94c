/*
 * Declares the command-line options of the simulated phone and attaches the host and ad network
 * they choose to an engine. StandIns owns both objects while the engine gets plain pointers to
 * them, so the engine must outlive it. The options are read once, in the constructor, which
 * therefore has to come after parsing.
 */
#include "app/StandIns.h"

#include "app/OptionChecks.h"

#include <CLI/CLI.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/platform/SimulatedHost.h"
#include "engine/runtime/Engine.h"

void addStandInOptions(CLI::App& cli, Options& o) {
    // No default is shown or stored here: the field stays empty when the option is not given, and
    // the constructor then chooses by the kind of run.
    cli.add_option("--host", o.host,
                   "The phone's host activity: recording (answers, records calls; the headless "
                   "default), simulated (visible screens; the windowed default) or none (off "
                   "the phone)")
        ->check(CLI::IsMember({"recording", "simulated", "none"}));
    cli.add_option("--ads", o.ads, "The ad network: on, off, or fail (every load fails)")
        ->check(CLI::IsMember({"on", "off", "fail"}));
    cli.add_option("--channel", o.channel, "The host's distribution channel id")
        ->check(notEmpty())
        ->capture_default_str();
    cli.add_option("--reward", o.reward, "The host's reward switch: on or off")
        ->check(CLI::IsMember({"on", "off"}))
        ->capture_default_str();
    cli.add_option("--age", o.age, "The host's age rating, 0 to 99")
        ->check(CLI::TypeValidator<int>())
        ->check(CLI::Range(0, 99))
        ->capture_default_str();
    cli.add_option("--video-seconds", o.videoSeconds, "Real seconds a rewarded video plays")
        ->check(finiteRange(0.0, 600.0))
        ->capture_default_str();
    cli.add_option("--ad-load-seconds", o.adLoadSeconds, "Real seconds an ad takes to load")
        ->check(finiteRange(0.0, 600.0))
        ->capture_default_str();
    cli.add_flag("--test-mode", o.testMode,
                 "The publisher's test mode: the game calls no host and gets fixed answers");
}

StandIns::StandIns(const Options& o, sl::Engine& engine, bool windowed) : engine_(engine) {
    engine.application().testModeOn = o.testMode;
    // Not given, this becomes "simulated" in a window and "recording" without one. "none" matches
    // neither branch below, so host_ stays null and no host is set.
    std::string host = o.host.empty() ? (windowed ? "simulated" : "recording") : o.host;
    if (host == "simulated") {
        auto simulated = std::make_unique<sl::SimulatedHost>();
        simulated->videoSeconds = o.videoSeconds;
        host_ = std::move(simulated);
    } else if (host == "recording") {
        host_ = std::make_unique<sl::RecordingHost>();
    }
    if (host_) {
        // Answers keyed by the name of the host call. The reward switch is stored as a bool, so
        // "on" answers true; getStatus and getAdProj have fixed answers that no option changes.
        host_->results["getChannel"] = o.channel;
        host_->results["getReward"] = o.reward == "on";
        host_->results["getAge"] = o.age;
        host_->results["getStatus"] = 0;
        host_->results["getAdProj"] = true;
        engine.setHost(host_.get());
    }
    if (o.ads != "off") {
        // "fail" still attaches a network, one told to fail its loads; only "off" attaches none.
        // Videos get the same length here as in the simulated host.
        ads_ = std::make_unique<sl::SimulatedAds>(
            sl::SimulatedAds::Options{o.adLoadSeconds, o.ads == "fail", o.videoSeconds});
        engine.setAds(ads_.get());
    }
}

StandIns::~StandIns() {
    // Detaching comes first: the members are destroyed after this body, and the engine must not
    // keep pointers to them.
    engine_.setHost(nullptr);
    engine_.setAds(nullptr);
}

sl::SimulatedHost* StandIns::simulatedHost() const {
    // Null for a recording host as well as for no host, so callers have to test the result.
    return dynamic_cast<sl::SimulatedHost*>(host_.get());
}
