#pragma once
// The round counter beside the fire button: the rounds in the magazine with a mark for the
// chambered one, the shotgun's tube, the revolver's live chambers, "∞" with unlimited
// ammunition, the jam mark while a malfunction holds the chamber, and the safe mark while the
// gun is locked (by the lever or a folded stock).
// It reads the firing controller each frame and writes nothing to the gun.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

class Shot;

class RoundCounter : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    // What the counter shows for the firing controller's state.
    static std::string textFor(const Shot& shot);

  private:
    // `jammed`: with the jam mark.
    static std::string textFor(const Shot& shot, bool jammed);
    // With `rounds` left and the chamber `chambered` or not, in place of the controller's own.
    static std::string textFor(const Shot& shot, bool jammed, int rounds, bool chambered);

    Shot* shot = nullptr;
    sl::Text* label = nullptr;
};
