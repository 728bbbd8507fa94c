#pragma once
// First-use hints: a small bobbing arrow over the part that is the next thing to do (rack the
// slide of a gun that is not ready, change the empty magazine, work the pump, cock the hammer),
// shown until the player has done that once on this gun. What was done is kept in the
// preferences ("hint " + scene + " " + action); the preference "hints" (1 on, the default)
// switches them all, from the options menu's "Hints Toggle". The arrow never takes the pointer.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class GameObject;
class Image;
class RectTransform;
class Toggle;
}  // namespace sl

class Shot;

class FirstUseHint : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    // The action the hint points at now ("rack", "reload", "pump", "cock"), or "" for none.
    std::string nextAction() const;

  private:
    sl::GameObject* partFor(const std::string& action) const;
    std::string doneKey(const std::string& action) const;

    Shot* shot = nullptr;
    sl::Image* arrow = nullptr;
    sl::RectTransform* rect = nullptr;
    sl::Toggle* toggle = nullptr;
    std::string shown;  // the action hinted in the last frame
};
