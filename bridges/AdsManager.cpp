/*
 * Keeps a rewarded video and an interstitial ready through the advertising SDK and decides when
 * each plays. onCreate claims the kept instance and listens for scene loads; onSetup then makes
 * both ads and starts the task that loads the video. Scene loads and finished builds are counted
 * apart, but an interstitial asked for by either count sets the other back too. A rewarded video's
 * asker waits in a callback member, which rewardVideo calls with true and the next scene load
 * clears.
 */
#include "bridges/AdsManager.h"

#include "bridges/AndroidPlugins.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptInstance.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldLocal.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"

SL_COMPONENT(AdsManager);

namespace {
using Kept = sl::KeptInstance<AdsManager>;
}

AdsManager* AdsManager::instance() {
    return Kept::current();
}

AdsManager::~AdsManager() = default;

AdsManager::GunHooks& AdsManager::gunHooks() {
    return sl::worldLocal<GunHooks>();
}

void AdsManager::describe(sl::Fields& f) {
    f.field("rewardedId", rewardedId);
    f.field("adCoreInterstitialId", adCoreInterstitialId);
    f.field("adCounterAdCore", adCounterAdCore);
    f.field("onBuildFinishCounter", onBuildFinishCounter);
    f.op("ShowInterstitial", [this] { ShowInterstitial(); });
    f.op("ShowOnBuildFinish", [this] { ShowOnBuildFinish(); });
    f.op("ShowAdCoreSecondStart", [this] { ShowAdCoreSecondStart(); });
    f.op("ShowVideoAds", [] { ShowVideoAds(); });
}

void AdsManager::onCreate() {
    // A copy that does not win the claim adds no listener, so a scene load is not counted twice.
    if (Kept::claim(*this) != Kept::Claim::New) return;
    sceneListener_ =
        sl::SceneManager::addSceneLoadedListener([this](sl::Scene& s) { sceneLoaded(s); });
}

void AdsManager::onDestroy() {
    if (instance() != this) return;
    Kept::release(*this);
    // The listener captures this, so it must not outlive the component.
    sl::SceneManager::removeSceneLoadedListener(sceneListener_);
}

void AdsManager::onSetup() {
    if (instance() != this || inilized_) return;
    inilized_ = true;
    // The video has to be made before loadVideo runs, whose loop ends at once on a null
    // rewardedVideo.
    createRewardedVideo();
    startTask(loadVideo());
    createInterstitial();
}

void AdsManager::onFrame() {
    if (!renewInterstitial) return;
    // A click and a close that both arrive before this frame share the one flag and make one new
    // ad.
    renewInterstitial = false;
    createInterstitial();
}

void AdsManager::createRewardedVideo() {
    sl::AdsSdk* sdk = sl::Engine::current().ads();
    if (!sdk) return;
    rewardedVideo = sdk->createRewardedVideo(rewardedId);
    if (!rewardedVideo) return;
    rewardedVideo->setCloseButton(true);
    rewardedVideo->onVideoEnded = [this] { rewardVideo(); };
    // The same ad object is loaded again for its next showing, while a used interstitial is
    // replaced by a new one.
    rewardedVideo->onClosed = [this] { startTask(loadVideo()); };
    rewardedVideo->setOrientation("landscape");
}

// Load errors are not reported: the video is asked again every 10 s until it is loaded.
sl::FrameTask AdsManager::loadVideo() {
    while (rewardedVideo && !rewardedVideo->isLoaded()) {
        // The result is looked at only after the wait: a video that arrives after 3 s ends the
        // loop at 10 s.
        rewardedVideo->load();
        co_await sl::seconds(10);
    }
}

void AdsManager::createInterstitial() {
    sl::AdsSdk* sdk = sl::Engine::current().ads();
    if (!sdk) return;
    // The assignment destroys the ad held before, along with its event handlers.
    interstitial = sdk->createInterstitial(adCoreInterstitialId);
    if (!interstitial) return;
    interstitial->load();
    interstitial->onClicked = [this] { renewInterstitial = true; };
    interstitial->onClosed = [this] { renewInterstitial = true; };
    interstitial->setOrientation("landscape");
}

void AdsManager::rewardVideo() {
    if (callBack) {
        callBack(true);
        // A hook is empty while no gun has filled it, and calling an empty std::function throws.
        if (gunHooks().playRewardSound) gunHooks().playRewardSound();
        if (AndroidPlugins::instance)
            AndroidPlugins::instance->makeToast("Item Successfully Unlocked");
    }
    if (callBackMainActivity) callBackMainActivity(true);
}

// The callbacks belong to the scene that asked: a video that ends after its scene was left
// must not call into objects that are gone.
void AdsManager::sceneLoaded(sl::Scene& scene) {
    callBack = nullptr;
    callBackMainActivity = nullptr;
    if (scene.buildIndex() != 0) return;
    // The count before this load decides. From 0, the first load leaves 1 and the second asks for
    // the ad and sets -1; the count then passes -1, 0 and 1, so every third load asks, unless a
    // finished build resets it in between.
    int c = adCounterAdCore;
    adCounterAdCore += 1;
    if (c == 1) {
        ShowInterstitial();
        adCounterAdCore = -1;
        onBuildFinishCounter = -1;
    }
}

void AdsManager::ShowInterstitial() {
    // Callers are not told whether anything was shown, and they reset their counters either way.
    if (sl::Application::isEditor() || !interstitial || !interstitial->isLoaded()) return;
    interstitial->show();
}

void AdsManager::ShowOnBuildFinish() {
    // From the starting 3 the first call asks for the ad and stores 0, so three quiet calls (0, 1,
    // 2) come before the next. After sceneLoaded has set -1 there are four.
    int c = onBuildFinishCounter;
    if (c == 3) {
        ShowInterstitial();
        adCounterAdCore = -1;
        if (gunHooks().restartAdCount) gunHooks().restartAdCount();
        c = -1;
    }
    onBuildFinishCounter = c + 1;
}

void AdsManager::ShowAdCoreSecondStart() {
    if (adCounterAdCore != 2) return;
    ShowInterstitial();
    adCounterAdCore = -1;
    onBuildFinishCounter = -1;
}

bool AdsManager::CheckIfAdIsLoaded() const {
    return rewardedVideo && rewardedVideo->isLoaded();
}

void AdsManager::ShowVideoAds(OnResult result) {
    AdsManager* ads = instance();
    if (!ads || !ads->CheckIfAdIsLoaded()) {
        if (result) result(false);
        return;
    }
    // Stored before show(), so that the end of the video finds its receiver.
    ads->callBack = std::move(result);
    ads->rewardedVideo->show();
}

void AdsManager::ShowVideoAdsMainActivity(const std::string&, OnResult result) {
    AdsManager* ads = instance();
    if (!ads || !ads->CheckIfAdIsLoaded()) {
        if (result) result(false);
        return;
    }
    ads->callBackMainActivity = std::move(result);
    ads->rewardedVideo->show();
}
