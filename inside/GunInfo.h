#pragma once
// The gun's info panel on the gun screen: the "Info Button" opens it over a dimmed screen, with
// the gun's name and calibre from the roster, its malfunction statistics when it has any, and
// its best field-strip and assembly times. The gun's handling is held while it shows, and the
// back key closes it. An open cutaway closes under it and opens again with its closing, so the
// player comes back to the screen they left.
//
// In the prefab "field strip": "Buttons/Info Button", and "Info Canvas/Info" (the dimming and the
// panel) with "Panel/Title", "Panel/Calibre", "Panel/Malfunctions", "Panel/Best Strip",
// "Panel/Best Assembly" and "Panel/Close Button".
#include <string>

#include "engine/core/Component.h"
#include "gun/GunInputGate.h"

namespace sl {
class Button;
class GameObject;
class Text;
}  // namespace sl

class GunInfo : public sl::Component {
  public:
    void onSetup() override;
    // The back key closes the open panel.
    void onFrame() override;
    void onDestroy() override;

    void open();
    void close();
    bool isOpen() const { return hold_.held(); }

  private:
    sl::GameObject* info_ = nullptr;
    sl::Text* title_ = nullptr;
    sl::Text* calibre_ = nullptr;
    sl::Text* malfunctions_ = nullptr;
    sl::Text* bestStrip_ = nullptr;
    sl::Text* bestAssembly_ = nullptr;
    GunHold hold_;
    bool cutawayWasOn_ = false;
};
