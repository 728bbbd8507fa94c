#pragma once
// Rating, sharing, more apps, the back key of the scene that holds it, and a scroll bar whose
// position is kept across runs.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace sl {
class Scrollbar;
}

class MainActivity : public sl::Component {
  public:
    static inline sl::PerWorld<MainActivity*> instance;

    sl::Scrollbar* scrollBar = nullptr;  // optional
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
    // Stores the scroll bar's value under "scroll".
    void SaveScroll();
    // The back key: the quit question.
    void OnBackPressed();
};
