#pragma once
// The full-screen loading overlay, kept across scene loads. It shows from show() until the
// first frame in which no load is in progress (at once on build index 0), so it can never stay
// over a scene that has finished loading.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
}

class LoadingScreen : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    static void show();
    static void hide();

    static LoadingScreen* instance();
    sl::GameObject* loadingScreenImage = nullptr;
};
