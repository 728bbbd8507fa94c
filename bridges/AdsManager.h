#pragma once
// The one component that talks to the advertising SDK. It keeps an interstitial and a rewarded
// video loaded, shows the interstitial at the counted points of play (a return to build index
// 0, a finished build, an emptied magazine) and plays rewarded videos with a result callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Ad;
class FrameTask;
class Scene;
}  // namespace sl

class AdsManager : public sl::Component {
  public:
    using OnResult = std::function<void(bool)>;

    ~AdsManager() override;

    static AdsManager* instance();

    // What the gun on screen does at two points of the ads' flow: the gun fills these while it
    // lives, so the publisher layer never reaches into the game above it.
    struct GunHooks {
        std::function<void()> playRewardSound;  // a rewarded video's unlock was granted
        std::function<void()> restartAdCount;   // a finished build showed the interstitial
    };
    static GunHooks& gunHooks();  // the running world's

    std::string rewardedId = "rewarded";                // placement id of the rewarded video
    std::string adCoreInterstitialId = "interstitial";  // placement id of the interstitial
    OnResult callBack;                                  // receiver of ShowVideoAds
    OnResult callBackMainActivity;                      // receiver of ShowVideoAdsMainActivity
    int adCounterAdCore = 0;                            // loads of the build-index-0 scene
    int onBuildFinishCounter = 3;                       // finished builds

    bool inilized() const { return inilized_; }

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    // Outside developer mode, shows the interstitial when it is loaded; otherwise nothing.
    void ShowInterstitial();
    // The first finished build shows an interstitial, then every fourth.
    void ShowOnBuildFinish();
    void ShowAdCoreSecondStart();
    // Plays the rewarded video when it is loaded, the result going to the callback; without a
    // loaded video the callback hears false at once.
    static void ShowVideoAds(OnResult result = {});
    static void ShowVideoAdsMainActivity(const std::string& name, OnResult result = {});
    bool CheckIfAdIsLoaded() const;

  private:
    void createInterstitial();
    void createRewardedVideo();
    sl::FrameTask loadVideo();
    void rewardVideo();
    void sceneLoaded(sl::Scene& scene);

    bool inilized_ = false;
    std::unique_ptr<sl::Ad> rewardedVideo;
    std::unique_ptr<sl::Ad> interstitial;
    // Set by the ad's closed and clicked events; the fresh ad is made in the next frame, not
    // inside the old ad's own callback.
    bool renewInterstitial = false;
    int sceneListener_ = -1;
};
