#pragma once
// The gun screen's field strip: the "Field strip Button" starts it, and the player takes the gun
// apart in its order (inside/StripOrder.h) by tapping and dragging its parts. Each part that comes
// off is hidden in the gun and laid out in the tray with its name; a step out of order or done
// the wrong way is refused with the reason and the next step. With the last part off the strip
// time is taken and assembly begins: the player taps the laid-out parts back in reverse order,
// timed too. The best times of each gun are kept in the preferences ("strip best " and
// "assembly best " + scene), written through at once. A part coming off plays "part off", one
// going back "part on".
//
// Without a pointer: while stripping, the arrow keys (the pad's D-pad or left stick) drag the
// next part that way on screen and Enter (the pad's A) taps it, right or wrong as a finger's
// gesture would be; in assembly Enter puts back the part the step line names. The strip's
// canvas owns those keys while it shows; the back key leaves.
//
// The gun itself is never changed: a part off is only its art hidden, an internal part is art of
// the strip's own, and the gun's handling is held while the strip shows. So leaving at any
// point, or finishing the assembly, leaves the gun exactly as it was: its rounds, its state, its
// build.
//
// In the prefab "field strip": "Buttons/Field strip Button" (the way in) and "Buttons/Result"
// (the times of the last strip, or why it did not start), and under
// "Strip Canvas/Strip" (shown while stripping) "Leave Button", "Step Line", "Timer" and "Tray".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/FocusNavigation.h"
#include "gun/GunInputGate.h"
#include "inside/StripOrder.h"

namespace sl {
class Button;
class Canvas;
class GameObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace sl

class Shot;

class FieldStrip : public sl::Component {
  public:
    enum class Phase { Off, Stripping, Assembling };

    void onSetup() override;
    void onFrame() override;
    void onAfterFrame() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    // Starts the strip when the gun is at rest; false (with the reason on the step line) when
    // it is busy.
    bool enter();
    // Puts every part back and ends the strip, untimed.
    void leave();

    Phase phase() const { return phase_; }
    // Steps done: parts off while stripping, still off while assembling.
    int done() const { return done_; }
    const inside::GunStrip* order() const { return order_; }
    const std::string& stepLine() const;
    // The last times taken, seconds; negative before one is.
    float lastStrip() const { return lastStrip_; }
    float lastAssembly() const { return lastAssembly_; }

    static std::string stripBestKey(const std::string& scene) { return "strip best " + scene; }
    static std::string assemblyBestKey(const std::string& scene) {
        return "assembly best " + scene;
    }

    // Pointer travel below this, in the gun's local units, is a tap; more is a drag.
    static constexpr float kTapTravel = 0.3f;

  private:
    struct Piece {
        sl::GameObject* target = nullptr;         // what the player acts on
        sl::GameObject* off = nullptr;            // what comes off, when anything does
        std::vector<sl::SpriteRenderer*> hidden;  // the art this strip hid
        sl::GameObject* slot = nullptr;           // its place in the tray
    };

    bool resolve();
    void buildSlot(int index);
    void takeOff(int index);
    void putBack(int index);
    void tapSlot(int index);
    void act(sl::GameObject* target, inside::StripInput input);
    void actByKeys();
    inside::StripInput inputOf(sl::Vec3 travel) const;
    sl::Vec3 gunPoint(sl::Vec2 screen) const;
    void finishStrip();
    void finishAssembly();
    void refuse(const std::string& reason);
    void sound(const std::string& clip);
    void showNext();
    void showInternals();
    void layOutTray();
    void setTimes(float& last, const std::string& key, float seconds);
    int pieceToPutBack() const;
    sl::GameObject* hitAt(sl::Vec2 screen) const;
    bool ownedByAnother(sl::GameObject& art, const sl::GameObject& target) const;
    std::string hint(int index) const;
    std::string name(int index) const;
    std::string seconds(float s) const;
    bool gunBusy() const;

    const inside::GunStrip* order_ = nullptr;
    std::vector<Piece> pieces_;
    Shot* shot_ = nullptr;
    sl::Transform* frame_ = nullptr;  // the parts' "pivot/recoil": the gun's own frame
    sl::Button* enterButton_ = nullptr;
    sl::GameObject* buttons_ = nullptr;
    sl::Text* result_ = nullptr;  // the last strip's times, or why it could not start
    sl::GameObject* stripScreen_ = nullptr;
    sl::Canvas* stripCanvas_ = nullptr;
    sl::Button* leaveButton_ = nullptr;
    sl::Text* line_ = nullptr;
    sl::Text* timer_ = nullptr;
    sl::GameObject* tray_ = nullptr;
    GunHold hold_;

    Phase phase_ = Phase::Off;
    int done_ = 0;
    double startedAt_ = 0;
    float lastStrip_ = -1, lastAssembly_ = -1;
    // The press being watched: what it landed on and where, in the gun's frame.
    sl::GameObject* pressed_ = nullptr;
    sl::Vec3 pressedAt_;
    // The keys work the strip from the frame after it starts: the press that started it is
    // the way-in button's.
    long keysFrom_ = 0;
    sl::FocusMove lastStick_ = sl::FocusMove::None;  // a push of the left stick drags once
    // The phase (0 off, 1 stripping, 2 assembling) and the steps done, as scripts read them.
    int shownPhase_ = 0;
    int shownDone_ = 0;
};
