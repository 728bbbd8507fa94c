/*
 * Turns the host calls a phone would answer into log lines, toasts and overlay screens. Every call
 * is recorded first and its result taken from the base class; the branch for the method then only
 * adds the visible effect. What takes time is left to update(), which ends the video and sends its
 * reward, takes the back key for the quit question and moves the toast queue on. The video,
 * question, notice and toast are each held by an id, so one that has gone is noticed rather than
 * touched.
 */
#include "engine/platform/SimulatedHost.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Overlay.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {
constexpr const char* kPrivacyNotice =
    "Privacy\n\nEverything this game keeps (your guns, their parts, your gold and your "
    "settings) stays in local files on this computer. Nothing is sent anywhere, and no "
    "account is needed.";

constexpr const char* kNoReward = "The video was closed early: no reward";

// What a phone would open for the calls that leave the game there.
std::string onAPhone(std::string_view method) {
    if (method == "moreGame") return "On a phone: the publisher's other games";
    // What is shared goes to the log: a toast of fixed texts can show in the player's language.
    if (method == "openShareIntent") return "On a phone: the share sheet";
    if (method == "shareOnFacebook") return "On a phone: sharing on Facebook";
    if (method == "shareOnTwitter") return "On a phone: sharing on Twitter";
    if (method == "shareOnGplus") return "On a phone: sharing on Google+";
    return {};
}

// The whole seconds left, as the countdown shows them.
std::string secondsLeft(double seconds) {
    // 2.5 s left reads 3. The small margin keeps a value a hair above 2 from reading 3 as well.
    return std::to_string(static_cast<int>(std::ceil(seconds - 1e-9)));
}
}  // namespace

HostValue SimulatedHost::call(std::string_view method, const std::vector<HostValue>& args) {
    // Done before any effect, so even a method no branch knows is recorded and gets its configured
    // answer.
    HostValue result = RecordingHost::call(method, args);
    // Empty when there is no argument or the first is not a string; the branches below can use it
    // unchecked.
    std::string first = args.empty() ? std::string() : asString(args[0]);
    if (method == "Vibrate") {
        int ms = args.empty() ? 0 : asInt(args[0]);
        Log::info("host: vibrate " + std::to_string(ms) + " ms");
        if (onVibrate) onVibrate(ms);
    } else if (method == "showTip" || method == "makeToast") {
        Log::info("host: " + std::string(method) + " \"" + first + "\"");
        toast(first);
    } else if (method == "openVideo") {
        playVideo();
    } else if (method == "alert") {
        // Returns at once, without waiting for the player: the answer comes later, through the
        // dialog's buttons or the back key.
        ask(first);
    } else if (method == "exit") {
        Log::info("host: exit");
        Application::quit();
    } else if (method == "clickYS") {
        showPrivacyNotice();
    } else if (std::string shown = onAPhone(method); !shown.empty()) {
        Log::info("host: " + std::string(method) + (first.empty() ? "" : " \"" + first + "\""));
        toast(shown);
    } else if (method == "changeState") {
        Log::info("host: changeState " + std::to_string(args.empty() ? 0 : asInt(args[0])));
    } else if (method == "wuchu") {
        Log::info("host: wuchu");
    }
    return result;
}

bool SimulatedHost::offerLink(const std::string& url) {
    // Two lines, so the first shows in the player's language and the link as it stands.
    toast("On a phone: the store page\n" + url);
    return true;
}

// An unknown name gives an empty id and so reads as not showing.
bool SimulatedHost::showing(std::string_view what) const {
    ObjectId shown = what == "video"      ? video_
                     : what == "toast"    ? toast_
                     : what == "question" ? question_
                     : what == "notice"   ? notice_
                                          : ObjectId{};
    return overlay::exists(shown);
}

void SimulatedHost::update() {
    double now = Time::realTime();
    if (overlay::exists(video_)) {
        if (now + 1e-9 >= videoEnds_) {
            // Closed before the message goes out, so a receiver that asks for another video is not
            // told one is playing.
            closeVideo();
            Log::info("host: the video ended; \"RewardSuccess\" sent to \"" + rewardReceiver +
                      "\"");
            // The receiver's name is read now rather than when the video began, so a change made
            // during play counts.
            Messages::send(rewardReceiver, "RewardSuccess");
        } else {
            countdown_->text = secondsLeft(videoEnds_ - now);
        }
    }
    // The back key answers the quit question No, as a phone's dialog takes it.
    if (overlay::exists(question_) && Input::keyDown(Key::Escape)) {
        Input::takeKeyDown(Key::Escape);
        overlay::remove(question_);
    }
    // Expiry comes before the queue is looked at, so the next toast takes over in the same update.
    // With 2 s a toast, two queued together and first shown at 10 s change over at 12 s and end at
    // 14 s.
    if (now + 1e-9 >= toastEnds_) overlay::remove(toast_);
    if (!overlay::exists(toast_) && !toasts_.empty()) {
        toast_ = overlay::toast("Toast", toasts_.front()).id();
        toasts_.pop_front();
        toastEnds_ = now + toastSeconds;
    }
}

void SimulatedHost::playVideo() {
    // One video at a time; its reward goes to the latest request anyway.
    if (overlay::exists(video_)) {
        Log::info("host: a video is already playing");
        return;
    }
    Log::info("host: playing a rewarded video");
    overlay::VideoScreen v = overlay::video("Rewarded Video", "Rewarded video", [this] {
        // Closing clears the id that update() tests, and that is what keeps the reward from being
        // sent.
        Log::info("host: the video was closed early; no reward");
        closeVideo();
        toast(kNoReward);
    });
    video_ = v.screen->id();
    countdown_ = v.countdown;
    // Set only when a video really starts; a request refused above does not prolong the one
    // playing.
    videoEnds_ = Time::realTime() + videoSeconds;
    countdown_->text = secondsLeft(videoSeconds);
}

void SimulatedHost::closeVideo() {
    overlay::remove(video_);
    countdown_ = nullptr;
}

void SimulatedHost::ask(const std::string& question) {
    // A repeated alert keeps the question already on screen, with its first text.
    if (overlay::exists(question_)) return;
    Log::info("host: alert \"" + question + "\"");
    overlay::Dialog d = overlay::dialog("Quit Question", question);
    question_ = d.screen->id();
    // Centred 200 to each side and 300 wide, Yes and No leave a gap of 100 between them.
    overlay::button(*d.panel, "Yes", "Yes", {0.5f, 0}, {-200, 70}, {300, 110}, [this] {
        Log::info("host: quitting");
        overlay::remove(question_);
        Application::quit();
    });
    overlay::button(*d.panel, "No", "No", {0.5f, 0}, {200, 70}, {300, 110},
                    [this] { overlay::remove(question_); });
}

void SimulatedHost::showPrivacyNotice() {
    Log::info("host: clickYS, the privacy notice");
    // Unlike the quit question, a notice already open is replaced by a new one.
    overlay::remove(notice_);
    overlay::Dialog d = overlay::dialog("Privacy Notice", kPrivacyNotice);
    notice_ = d.screen->id();
    overlay::button(*d.panel, "OK", "OK", {0.5f, 0}, {0, 70}, {300, 110},
                    [this] { overlay::remove(notice_); });
}

// Only queues the text; update() shows it, one at a time and in the order asked.
void SimulatedHost::toast(std::string text) {
    toasts_.push_back(std::move(text));
}

}  // namespace sl
