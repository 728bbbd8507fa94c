#pragma once
// The desktop's stand-in for the ad network. Ads load after a short delay of real time (or
// fail, when told to); an interstitial shows a full-screen "Advertisement" card whose close
// button is there from the first frame, and raises closed, or clicked when the card is tapped;
// a rewarded video counts down, raises video-ended and then closed, or closed alone when it is
// closed early. Only one ad shows at a time. Events are raised from the frame loop.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdsSdk.h"

namespace sl {

class SimulatedAds : public AdsSdk {
  public:
    struct Options {
        double loadSeconds = 1;
        bool failLoads = false;
        double videoSeconds = 5;
    };
    SimulatedAds();
    explicit SimulatedAds(Options options);
    ~SimulatedAds() override;

    std::unique_ptr<Ad> createInterstitial(const std::string& placementId) override;
    std::unique_ptr<Ad> createRewardedVideo(const std::string& placementId) override;
    void update() override;

    // Ads shown so far of a kind, "interstitial" or "video".
    int shown(const std::string& kind) const;
    bool showing() const;

    struct State;  // shared with the ads, which may outlive this network

  private:
    std::shared_ptr<State> state_;
};

}  // namespace sl
