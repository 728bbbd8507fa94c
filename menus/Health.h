#pragma once
// The start-up health notice. When the game starts the player's way (not straight into a
// scene) the first scene gives way to "health"; the notice shows for 3 s (skipped for some
// channels), the language is set by channel and the main menu opens.
#include "engine/core/Component.h"

namespace sl {
class GameObject;
class FrameTask;
}  // namespace sl

class Health : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;

    sl::GameObject* health = nullptr;

  private:
    sl::FrameTask endAfter(double seconds);
    void end();
};
