#pragma once
// The back button (Escape) loads `levelToLoad` with a progress bar and a percentage.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class GameObject;
class Text;
class RectTransform;
class FrameTask;
}  // namespace sl

class Loading : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    std::string levelToLoad;
    sl::GameObject* background = nullptr;
    sl::Text* text = nullptr;
    sl::RectTransform* progressBar = nullptr;
    int loadProgress = 0;

  private:
    sl::FrameTask display(std::string scene);
    void showProgress();
};
