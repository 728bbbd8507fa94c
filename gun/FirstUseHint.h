#pragma once
// First-use hints: a small bobbing arrow over the part that is the next thing to do (rack the
// slide of a gun that is not ready, change the empty magazine, work the pump, load the empty
// shotgun tube from the reload button, cock the hammer, open the empty revolver's cylinder and
// tap it full; with a jam, the next control of its clearing), shown until the player has done
// that once on this gun (the hammer three times). How often it was done is kept in the
// preferences ("hint " + scene + " " + action, with the jam's kind and step before the action);
// the preference "hints" (1 on, the default) switches them all, from the options menu's "Hints
// Toggle". The arrow never takes the pointer.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace sl {
class GameObject;
class Button;
class Image;
class RectTransform;
class Toggle;
}  // namespace sl

class Shot;

class FirstUseHint : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    // The action the hint points at now ("rack", "reload", "pump", "load", "cock"), or "" for
    // none.
    std::string nextAction() const;

    static constexpr int kCocksToLearn = 3;

  private:
    std::optional<sl::Vec2> screenPointFor(const std::string& action) const;
    std::string doneKey(const std::string& action) const;
    // How many times the player does an action before its hint stops showing.
    static int timesToLearn(const std::string& action);

    Shot* shot = nullptr;
    sl::Image* arrow = nullptr;
    sl::RectTransform* rect = nullptr;
    sl::Toggle* toggle = nullptr;
    sl::Button* reloadButton = nullptr;
    sl::RectTransform* reloadRect = nullptr;
    sl::GameObject* cylinder = nullptr;  // the revolver's cylinder, seen end-on when it is out
    std::string shown;                   // the action hinted in the last frame
    std::string shownKey;                // and the preference that marks it done
};
