#pragma once
// Rating, sharing, more apps and the back key of the scene that holds it.
#include <string>

#include "engine/core/Component.h"

class MainActivity : public sl::Component {
  public:
    static MainActivity* instance;

    std::string DeveloperName;
    std::string packageName = "com.tarnwick.slidelock";  // the app's store id

    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void RateApp();
    void ShareApp();
    void MoreApps();
    // The back key: the quit question.
    void OnBackPressed();
};
