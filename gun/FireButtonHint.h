#pragma once
// The short line under the fire button that tells the player why it will not fire: grey, the
// gun is empty or no round is racked into the chamber; live but locked, the lever is on safe or
// the revolver's hammer is down; a jammed gun, the kind of jam and the next step of its
// clearing. It dims the button for all of them, reading the firing controller and the button each
// frame; it writes nothing to the gun.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Button;
class Text;
}  // namespace sl

class Shot;

class FireButtonHint : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    // The text-table key for why the fire button will not fire; empty while it would.
    static std::string reasonKey(const Shot& shot, bool fireButtonLive);

  private:
    Shot* shot = nullptr;
    sl::Button* fireButton = nullptr;
    sl::Text* label = nullptr;
};
