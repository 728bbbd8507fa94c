#include "bridges/AdsManager.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdsSdk.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Engine.h"

SL_COMPONENT(AdsManager);

AdsManager* AdsManager::instance = nullptr;

AdsManager::~AdsManager() = default;

void AdsManager::describe(sl::Fields& f) {
    f.field("adCoreInterstitialId", adCoreInterstitialId);
    f.op("ShowInterstitial", [this] { ShowInterstitial(); });
}

void AdsManager::onCreate() {
    if (instance && instance != this) {
        sl::Engine::current().world().destroy(gameObject());
        return;
    }
    instance = this;
    sl::Engine::current().world().keepAcrossLoads(gameObject());
}

void AdsManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void AdsManager::onSetup() {
    if (instance == this) createInterstitial();
}

void AdsManager::onFrame() {
    if (!renewInterstitial) return;
    renewInterstitial = false;
    createInterstitial();
}

void AdsManager::createInterstitial() {
    sl::AdsSdk* sdk = sl::Engine::current().ads();
    if (!sdk) return;
    interstitial = sdk->createInterstitial(adCoreInterstitialId);
    if (!interstitial) return;
    interstitial->load();
    interstitial->onClicked = [this] { renewInterstitial = true; };
    interstitial->onClosed = [this] { renewInterstitial = true; };
    interstitial->setOrientation("landscape");
}

void AdsManager::ShowInterstitial() {
    if (sl::Application::isEditor() || !interstitial || !interstitial->isLoaded()) return;
    interstitial->show();
}
