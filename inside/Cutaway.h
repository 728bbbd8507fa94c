#pragma once
// The cutaway view of the gun screen: a button that draws the receiver, slide, handguard and
// magazine body see-through and shows the internal parts inside them, riding the gun's own
// motions (the slider's travel, the hammer, the trigger, the magazine and the chambered round).
// Tapping an internal part names it. Off, the gun is drawn exactly as without it: the parts are
// made the first time the view opens, beside the gun rather than in its part tree.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"
#include "inside/InternalParts.h"

namespace sl {
class GameObject;
class Canvas;
class SoundSource;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace sl

class Shot;
class Repertir;

class Cutaway : public sl::Component {
  public:
    // Editor values.
    float seeThrough = 0.3f;           // opacity of the cut outer parts
    sl::Text* partName = nullptr;      // the label naming a tapped part
    sl::Text* buttonText = nullptr;    // the button's label, shown brighter while the view is on
    sl::GameObject* button = nullptr;  // hidden while the build screen or the options show
    // The gun controls' canvas: mirrored for a left-handed player, and this one with it.
    sl::Canvas* mirrorOf = nullptr;

    bool on = false;    // the view is showing
    std::string named;  // the part the label names, empty when none

    static inline sl::PerWorld<Cutaway*> instance;

    void describe(sl::Fields& f) override;
    void onCreate() override;
    void onSetup() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onDestroy() override;

    void Toggle();
    void setOn(bool show);
    // The internal part drawn topmost at a world point, or null.
    const inside::InternalPart* partAt(sl::Vec2 world) const;

  private:
    struct Shown {
        const inside::InternalPart* part = nullptr;
        sl::GameObject* object = nullptr;
        sl::SpriteRenderer* renderer = nullptr;
        sl::GameObject* outer = nullptr;  // the outer part it rides on
        sl::SpriteRenderer* outerRenderer = nullptr;
    };
    struct Cut {
        sl::SpriteRenderer* renderer = nullptr;
        float opacity = 1;  // its own, given back when the view closes
    };

    void build();
    void place(Shown& s);
    void watchHammer();
    void name(const inside::InternalPart* part, sl::Vec2 world);
    float travel() const;   // how far the slider is back from rest, local units
    float emptied() const;  // the magazine's share of rounds gone, 0 full to 1 empty
    // How far the carrier has pushed a hammer back: 1 from half the slider's travel on.
    float carrierPush() const;

    // A copy: the shared list is read afresh by each engine, and the shown parts point into it.
    inside::GunInside gun_;
    sl::GameObject* root_ = nullptr;  // "<gun> parts"
    sl::Transform* slider_ = nullptr;
    Shot* shot_ = nullptr;
    Repertir* action_ = nullptr;
    std::vector<Shown> shown_;
    std::vector<Cut> cut_;
    bool built_ = false;
    bool hammerDown_ = false;  // the hammer fell on a shot or a dry pull and is not cocked again
    std::size_t clipsSeen_ = 0;
    sl::SoundSource* dryClick_ = nullptr;  // the empty gun's click
    bool wasClicking_ = false;
};
