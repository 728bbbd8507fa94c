#pragma once
// The advertising SDK: interstitial and rewarded video ads for placement ids. Events are
// raised on the main thread, from the frame loop.
#include <functional>
#include <memory>
#include <string>

namespace sl {

class Ad {
  public:
    virtual ~Ad() = default;
    virtual void load() = 0;
    virtual void show() = 0;
    virtual bool isLoaded() const = 0;
    virtual void setOrientation(const std::string& orientation) = 0;
    virtual void setCloseButton(bool shown) = 0;

    std::function<void()> onLoaded, onClicked, onClosed, onVideoEnded;
    std::function<void(const std::string&)> onError;
};

class AdsSdk {
  public:
    virtual ~AdsSdk() = default;
    virtual std::unique_ptr<Ad> createInterstitial(const std::string& placementId) = 0;
    virtual std::unique_ptr<Ad> createRewardedVideo(const std::string& placementId) = 0;
    // Once a frame, before messages are delivered: loads finish and events are raised here.
    virtual void update() {}
};

}  // namespace sl
