/*
 * Plays the part of an ad network with timers and overlay screens. Each ad adds itself to a list
 * in the shared state when it is made and leaves it when destroyed; the network's update walks
 * that list and ticks the ads, which is where loads finish and videos end. An ad must be loaded
 * before it can show, and showing uses the load up. Closed and clicked events come straight from
 * the overlay's buttons, the others from the tick. Ads hold the state weakly, so one that outlives
 * the network can still be destroyed, while its load and show do nothing.
 */
#include "engine/platform/SimulatedAds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Overlay.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {
// Declared ahead because State lists pointers to ads, while the ad's own methods need State
// complete.
class SimulatedAd;
}

struct SimulatedAds::State {
    Options options;
    // Not owned: the constructor and destructor of each ad keep its entry right.
    std::vector<SimulatedAd*> live;
    std::map<std::string, int, std::less<>> shown;
    bool showing() const;
};

namespace {

class SimulatedAd : public Ad {
  public:
    SimulatedAd(std::shared_ptr<SimulatedAds::State> state, std::string kind, std::string placement)
        : state_(state), kind_(std::move(kind)), placement_(std::move(placement)) {
        state->live.push_back(this);
    }
    // The screen's buttons call back into this ad, so the screen has to go with it. The list entry
    // goes too, or the next update would tick a dead pointer.
    ~SimulatedAd() override {
        overlay::remove(screen_);
        if (auto state = state_.lock()) std::erase(state->live, this);
    }

    void load() override {
        auto state = state_.lock();
        // A second request while loading does not restart the delay, and a loaded ad needs none. A
        // load may begin while this ad is still on screen, since show() has already cleared
        // `loaded_`.
        if (!state || loaded_ || loadingUntil_ >= 0) return;
        loadingUntil_ = Time::realTime() + state->options.loadSeconds;
    }

    void show() override {
        auto state = state_.lock();
        if (!state) return;
        if (!loaded_) {
            Log::info("ads: the " + kind_ + " \"" + placement_ + "\" is not loaded; nothing shown");
            return;
        }
        // Looks at all the network's ads, this one included. A refusal here leaves `loaded_` set,
        // so the ad can be shown later without a new load.
        if (state->showing()) {
            Log::info("ads: an ad is showing; the " + kind_ + " \"" + placement_ + "\" is not");
            return;
        }
        loaded_ = false;  // an ad shows once; the next needs a new load
        state->shown[kind_] += 1;
        Log::info("ads: showing the " + kind_ + " \"" + placement_ + "\" (" + orientation_ + ")");
        if (kind_ == "interstitial")
            showCard();
        else
            showVideo(state->options.videoSeconds);
    }

    bool isLoaded() const override { return loaded_; }
    void setOrientation(const std::string& orientation) override { orientation_ = orientation; }
    void setCloseButton(bool shown) override { closeButton_ = shown; }

    bool showing() const { return overlay::exists(screen_); }

    // Loads that finish and videos that end. Raising an event is the last thing done: the
    // listener may replace this ad.
    void tick(bool failLoads) {
        double now = Time::realTime();
        // The tiny margin keeps rounding in the clock from costing an extra frame: a load begun at
        // 10 s with a delay of 1 s ends on the first tick at 11 s.
        if (loadingUntil_ >= 0 && now + 1e-9 >= loadingUntil_) {
            // Reset before either event, so a listener may call load() again at once, after a
            // failure for example.
            loadingUntil_ = -1;
            if (failLoads) {
                Log::info("ads: the " + kind_ + " \"" + placement_ + "\" failed to load");
                // The handler is copied before the call, because the listener may destroy this ad
                // and the member with it.
                if (auto raise = onError) raise("no ad to show");
                return;
            }
            loaded_ = true;
            if (auto raise = onLoaded) raise();
            return;
        }
        // A card has no countdown and waits for its buttons. The Text belongs to the screen, so
        // the screen is checked before the pointer is used.
        if (!countdown_ || !showing()) return;
        if (now + 1e-9 < videoEnds_) {
            // Rounded up, so 4.2 s left reads 5 and the count does not reach 0 while the video
            // still plays.
            countdown_->text = std::to_string(static_cast<int>(std::ceil(videoEnds_ - now - 1e-9)));
            return;
        }
        Log::info("ads: the video \"" + placement_ + "\" ended");
        finish();
        // Both handlers are copied before either runs: the first may destroy this ad, and the
        // second must still be raised.
        auto ended = onVideoEnded, closed = onClosed;
        if (ended) ended();
        if (closed) closed();
    }

  private:
    void showCard() {
        GameObject& s = overlay::screen("Advertisement", {0.07f, 0.09f, 0.16f, 1});
        screen_ = s.id();
        overlay::label(s, "Title", "Advertisement", 40, {0, 1}, {40, -40}, {500, 70});
        GameObject& card =
            overlay::button(s, "Card", "Slidelock Range Day\nTap to visit the advertiser",
                            {0.5f, 0.5f}, {0, -20}, {1200, 640}, [this] {
                                Log::info("ads: the interstitial was clicked");
                                // A click closes the card as well, and raises clicked without
                                // closed.
                                close(onClicked);
                            });
        // The card is the advertiser's picture rather than one of the game's buttons: flat.
        Image& picture = *card.getComponent<Image>();
        picture.spritePath.clear();
        picture.border = 0;
        picture.color = {0.22f, 0.4f, 0.62f, 1};
        card.transform().find("Label")->gameObject().getComponent<Text>()->color = {1, 1, 1, 1};
        overlay::button(s, "Close", "Close \u00d7", {1, 1}, {-40, -40}, {240, 100},
                        [this] { close(onClosed); });
    }

    void showVideo(double seconds) {
        std::function<void()> onClose;
        // Read once as the video starts; a later setCloseButton() counts from the next video.
        if (closeButton_)
            onClose = [this] {
                Log::info("ads: the video \"" + placement_ + "\" was closed early");
                close(onClosed);
            };
        overlay::VideoScreen v =
            overlay::video("Advertisement Video", "Advertisement: rewarded video", onClose);
        screen_ = v.screen->id();
        countdown_ = v.countdown;
        videoEnds_ = Time::realTime() + seconds;
        countdown_->text = std::to_string(static_cast<int>(std::ceil(seconds - 1e-9)));
    }

    void finish() {
        overlay::remove(screen_);
        countdown_ = nullptr;
    }

    void close(const std::function<void()>& event) {
        // The screen goes first, so a listener that shows another ad does not find this one in the
        // way.
        finish();
        if (auto raise = event) raise();
    }

    std::weak_ptr<SimulatedAds::State> state_;
    std::string kind_, placement_;
    std::string orientation_ = "any orientation";
    bool closeButton_ = true;
    bool loaded_ = false;
    double loadingUntil_ = -1;  // while loading, when the load ends
    ObjectId screen_;
    Text* countdown_ = nullptr;  // videos only
    double videoEnds_ = 0;
};

}  // namespace

// Defined down here because it calls into SimulatedAd, which has to be complete.
bool SimulatedAds::State::showing() const {
    return std::any_of(live.begin(), live.end(), [](SimulatedAd* a) { return a->showing(); });
}

SimulatedAds::SimulatedAds(Options options) : state_(std::make_shared<State>()) {
    state_->options = options;
}

SimulatedAds::SimulatedAds() : SimulatedAds(Options{}) {}

SimulatedAds::~SimulatedAds() = default;

std::unique_ptr<Ad> SimulatedAds::createInterstitial(const std::string& placementId) {
    return std::make_unique<SimulatedAd>(state_, "interstitial", placementId);
}

std::unique_ptr<Ad> SimulatedAds::createRewardedVideo(const std::string& placementId) {
    return std::make_unique<SimulatedAd>(state_, "video", placementId);
}

void SimulatedAds::update() {
    // An event may create or destroy ads: each ad still alive is ticked once.
    std::vector<SimulatedAd*> ads = state_->live;
    // The walk is over a copy, as events change the list; looking each ad up again skips those
    // destroyed meanwhile. An ad created by an event waits for the next update.
    for (SimulatedAd* ad : ads)
        if (std::find(state_->live.begin(), state_->live.end(), ad) != state_->live.end())
            ad->tick(state_->options.failLoads);
}

int SimulatedAds::shown(const std::string& kind) const {
    auto it = state_->shown.find(kind);
    return it == state_->shown.end() ? 0 : it->second;
}

bool SimulatedAds::showing() const {
    return state_->showing();
}

}  // namespace sl
