#pragma once
// A numbered level button: opens levels up to "UnlockLevel"; with reward panels in use the
// next level is unlocked by a video.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
class Text;
}  // namespace sl

class LevelSelectBtn : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onPhysicsStep() override;
    void LoadSelectScene();

    int levelName = 1;
    sl::GameObject* lockImg = nullptr;
    sl::Text* buttonNum = nullptr;
};
