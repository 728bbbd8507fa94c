#pragma once
// The one component that talks to the advertising SDK. For now it keeps one interstitial
// loaded and shows it on request; rewarded videos and the counted show points come later.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Ad;
}

class AdsManager : public sl::Component {
  public:
    ~AdsManager() override;

    static AdsManager* instance;

    std::string adCoreInterstitialId = "interstitial";  // placement id of the interstitial

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    // Outside developer mode, shows the interstitial when it is loaded; otherwise nothing.
    void ShowInterstitial();

  private:
    void createInterstitial();

    std::unique_ptr<sl::Ad> interstitial;
    // Set by the ad's closed and clicked events; the fresh ad is made in the next frame, not
    // inside the old ad's own callback.
    bool renewInterstitial = false;
};
