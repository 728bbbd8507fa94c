#pragma once
// The scene-side wrapper of SocialPlugin, for controls and other components.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

class AndroidPlugins : public sl::Component {
  public:
    static inline sl::PerWorld<AndroidPlugins*> instance;  // the latest one created

    void onCreate() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void callShareOnFacebook(const std::string& fbId);
    void callShareOnTwitter(const std::string& twId);
    void makeToast(const std::string& str);
    void callShareOnGooglePlus(const std::string& gpId);
    // The quit question.
    void alert();
    void Vibrate();
    // Shares the app's store page, named by MainActivity's package id.
    void openShareIntent();
};
