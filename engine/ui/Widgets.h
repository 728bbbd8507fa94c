#pragma once
// The UI widgets a scene's controls are made of. Each registers as its own component type.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/ui/UiEvent.h"

namespace sl {

class DrawList;
class RectTransform;

// An image: its sprite (a path under content/sprites), an override sprite that wins while set,
// a tint. It catches the pointer when `raycastTarget` is set.
class Image : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override { sprite(); }  // a sprite that names nothing shows at load
    const Sprite* sprite() const;
    void setSprite(const Sprite* s) { slot_.set(s, spritePath); }
    const Sprite* overrideSprite = nullptr;
    // What is drawn: the override sprite when set, else the sprite.
    const Sprite* shownSprite() const { return overrideSprite ? overrideSprite : sprite(); }
    // Its look over `rect`, its colour times `tint`: darker below a control that cannot be
    // used, see-through below a fading group.
    void draw(const RectTransform& rect, Color tint, DrawList& list) const;

    std::string spritePath;
    Color color;
    bool raycastTarget = true;
    // The sprite keeps its proportions, as large as fits in the middle of the rectangle.
    bool preserveAspect = false;
    // Above 0: the sprite is a frame whose ends, this many of its pixels wide, keep their width
    // (in canvas units) while its middle stretches to the rectangle's width.
    float border = 0;
    // Sprites the image may show soon (paths as spritePath), readied at its size while they do
    // not show, so the frame one first shows in rasterizes nothing new. Readied while the image
    // is off too (an arrow hidden until it is needed); a frame's sliced ends are not.
    std::vector<std::string> upcoming;
    // Readies the upcoming sprites over `rect` but `drawn` (which the frame draws anyway),
    // without drawing anything.
    void ready(const RectTransform& rect, DrawList& list, const Sprite* drawn = nullptr) const;

  private:
    SpriteSlot slot_;
};

class Text : public Component {
  public:
    void describe(Fields& f) override;
    void draw(const RectTransform& rect, Color tint, DrawList& list) const;
    // What a label shows for its text in the player's language: the text the game's table
    // holds for it, or null to show the text as it stands. `text` itself never changes, so
    // what reads it (a state kept in a label) reads the same in every language. A text of
    // several lines that the table does not hold whole shows each line the table holds.
    using ShownText = std::function<const std::string*(std::string_view text)>;
    // The running world's lookup, for every label it draws.
    static void setShownText(ShownText lookup);
    std::string_view shownText() const;
    std::string text;
    float fontSize = 40;
    Color color;
    std::string alignment = "center";  // left, center, right
    // Texts the label may show soon (table keys or plain text, as `text`), readied at its size
    // while they do not show, so the frame one first shows in renders nothing new.
    std::vector<std::string> upcoming;

  private:
    mutable std::string shownLines_;  // a text of several lines as shown, line by line
};

// Shared by the widgets the pointer can press.
class Selectable : public Component {
  public:
    bool interactable = true;
    // Drawn as one the player cannot use while it still takes presses: a control that would
    // do nothing useful now, for a reason its screen explains.
    bool dimmed = false;
    // Played when the pointer clicks it (none when empty): the interface's own tap.
    std::string clickSound;
    float clickVolume = 0.5f;
};

class Button : public Selectable {
  public:
    void describe(Fields& f) override;
    UiEvent<> onClick;
};

class Toggle : public Selectable {
  public:
    void describe(Fields& f) override;
    void onCreate() override { showState(); }
    bool isOn() const { return isOn_; }
    // Changes the state; listeners hear of a change only.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    UiEvent<bool> onValueChanged;
    GameObject* graphic = nullptr;  // shown while on

  private:
    void showState();
    bool isOn_ = false;
};

class Slider : public Selectable {
  public:
    void describe(Fields& f) override;
    float value() const { return value_; }
    // Clamped to the range (and rounded with whole numbers); listeners hear of a change only.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value at a screen point along the slider's rectangle.
    float valueAt(Vec2 screen) const;
    // A band across the middle (unless the slider has an image of its own), filled up to the
    // value, and a knob at the value; the parts' own art when there is some.
    void draw(const RectTransform& rect, Color tint, DrawList& list) const;
    UiEvent<float> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;

  private:
    float clampValue(float v) const;
    float value_ = 0;
};

class EventTrigger : public Component {
  public:
    void describe(Fields& f) override;
    UiEvent<> pointerDown;
    UiEvent<> pointerUp;
};

}  // namespace sl
