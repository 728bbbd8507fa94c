/*
 * Gives the widgets their fields, state changes and looks. Drawing starts from the RectTransform's
 * corners on screen, so parts are cut as fractions of a quad that may be turned, while letter and
 * frame sizes are multiplied by the drawn scale and the canvas's scale factor. Labels pass their
 * text through a lookup kept per world. Toggle and Slider store a new value before they tell
 * listeners, and tell them only when it differs; their WithoutNotify setters stay silent.
 */
#include "engine/ui/Widgets.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(Image);
SL_COMPONENT(Text);
SL_COMPONENT(Button);
SL_COMPONENT(Toggle);
SL_COMPONENT(Slider);
SL_COMPONENT(EventTrigger);

namespace {
float distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

void describeColor(Fields& f, Color& c) {
    f.custom("color",
             [&c](const nlohmann::json& v, std::string& error) { return readColor(v, c, error); });
}
}  // namespace

void Image::describe(Fields& f) {
    f.field("sprite", spritePath);
    f.field("raycastTarget", raycastTarget);
    f.field("preserveAspect", preserveAspect);
    f.field("border", border);
    describeColor(f, color);
}

namespace {
// Where `shown` goes over `at`: all of it, or its middle when the sprite keeps its aspect.
Quad placed(Quad at, const Sprite* shown, bool preserveAspect) {
    // A sprite without area has no proportions to keep, and its height is a divisor below.
    if (!preserveAspect || !shown || shown->rect.width <= 0 || shown->rect.height <= 0) return at;
    const float width = distance(at[0], at[1]), height = distance(at[0], at[3]);
    const float sprite = shown->rect.width / shown->rect.height;
    if (width <= 0 || height <= 0) return at;
    const float room = width / height;
    // The tighter direction fills the quad and the other shrinks. A 2:1 sprite in a square has
    // sprite 2 and room 1, so across is 1 and up is 0.5, which leaves the band from 0.25 to 0.75.
    const float across = sprite < room ? sprite / room : 1;
    const float up = sprite < room ? 1 : room / sprite;
    return partOf(at, (1 - across) / 2, (1 - up) / 2, (1 + across) / 2, (1 + up) / 2);
}
}  // namespace

const Sprite* Image::sprite() const {
    return slot_.get(spritePath, gameObject(), "Image");
}

void Image::draw(const RectTransform& rect, Color tint, DrawList& list) const {
    const Sprite* shown = shownSprite();
    ready(rect, list, shown);
    Quad at = rect.screenQuad();
    // A border takes precedence over preserveAspect: a frame covers the whole quad.
    if (border > 0 && shown) {
        // The absolute value keeps the border's width positive when an object is flipped by a
        // negative scale.
        const Canvas* canvas = rect.canvas();
        const float drawn =
            border * std::fabs(rect.drawnScale().y) * (canvas ? canvas->scaleFactor() : 1.0f);
        list.slicedSprite(*shown, at, color * tint, border, drawn);
        return;
    }
    list.sprite(shown, placed(at, shown, preserveAspect), color * tint);
}

void Image::ready(const RectTransform& rect, DrawList& list, const Sprite* drawn) const {
    for (const std::string& path : upcoming) {
        const Sprite* next = Resources::sprite(path);
        if (next && next != drawn)
            list.prepare(next, placed(rect.screenQuad(), next, preserveAspect), color);
    }
}

void Text::describe(Fields& f) {
    f.field("text", text);
    f.field("fontSize", fontSize);
    f.field("alignment", alignment);
    describeColor(f, color);
}

namespace {
// Each world shows its own game's table.
struct ShownTextLookup {
    Text::ShownText lookup;
};

// Null means "show the text as it stands": for an empty text, with no world running, with no
// lookup set, or when the table lacks the text. The lookup is tested first because calling an
// empty std::function throws.
const std::string* tableTextFor(const std::string& text) {
    if (text.empty() || !World::running()) return nullptr;
    const Text::ShownText& lookup = World::current().local<ShownTextLookup>().lookup;
    return lookup ? lookup(text) : nullptr;
}
}  // namespace

// Replaces the current world's lookup; an empty function makes its labels show their own text
// again.
void Text::setShownText(ShownText lookup) {
    World::current().local<ShownTextLookup>().lookup = std::move(lookup);
}

// The view returned points into the table's string, `text` or shownLines_, so use it before any of
// these changes; another call may rebuild shownLines_. The whole text is tried first, then its
// lines: with only "Play" in the table, as "Jouer", "Play\nHelp" shows as "Jouer\nHelp".
std::string_view Text::shownText() const {
    if (const std::string* shown = tableTextFor(text)) return *shown;
    if (text.find('\n') == std::string::npos) return text;
    shownLines_.clear();
    const std::string_view all = text;
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find('\n', start);
        // On the last line `end` is npos, and substr cuts the oversized count to what is left.
        const std::string line(all.substr(start, end - start));
        const std::string* shown = tableTextFor(line);
        shownLines_ += shown ? *shown : line;
        // Leaving before the newline is added keeps the line breaks exactly as many as in `text`.
        if (end == std::string_view::npos) break;
        shownLines_ += '\n';
        start = end + 1;
    }
    return shownLines_;
}

void Text::draw(const RectTransform& rect, Color tint, DrawList& list) const {
    Canvas* canvas = rect.canvas();
    // Any word but "left" and "right" centres the text.
    TextAlign align = alignment == "left"    ? TextAlign::Left
                      : alignment == "right" ? TextAlign::Right
                                             : TextAlign::Center;
    const float size =
        fontSize * std::fabs(rect.drawnScale().y) * (canvas ? canvas->scaleFactor() : 1.0f);
    list.text(shownText(), rect.screenQuad(), size, align, color * tint);
    for (const std::string& next : upcoming) {
        if (next == text) continue;
        const std::string* nextShown = tableTextFor(next);
        list.prepareText(nextShown ? *nextShown : next, rect.screenQuad(), size, align);
    }
}

void Button::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("clickSound", clickSound);
    f.field("clickVolume", clickVolume);
    f.field("onClick", onClick.calls);
    // Runs the listeners directly, so unlike a pointer click it plays no click sound.
    f.op("Press", [this] {
        if (interactable) onClick.invoke();
    });
}

void Toggle::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("clickSound", clickSound);
    f.field("clickVolume", clickVolume);
    f.field("isOn", isOn_);
    f.field("graphic", graphic);
    f.field("onValueChanged", onValueChanged.calls);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showState();
    // Comes last, so listeners see the new state and graphic, and nothing here touches the toggle
    // after they run.
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::showState() {
    if (graphic) graphic->setActive(isOn_);
}

void Slider::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("minValue", minValue);
    f.field("maxValue", maxValue);
    f.field("wholeNumbers", wholeNumbers);
    f.field("value", value_);
    f.field("onValueChanged", onValueChanged.calls);
}

float Slider::clampValue(float v) const {
    // std::clamp needs its low bound first, so the ends are sorted; a slider running from 10 down
    // to 0 works too.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // Compared after clamping, so a pointer dragged on past the end raises no further events.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(v);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

float Slider::valueAt(Vec2 screen) const {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect) return value_;
    Rect r = rect->screenRect();
    float t = r.width > 0 ? clamp01((screen.x - r.x) / r.width) : 0.0f;
    return minValue + (maxValue - minValue) * t;
}

void Slider::draw(const RectTransform& rect, Color tint, DrawList& list) const {
    Quad q = rect.screenQuad();
    float range = maxValue - minValue;
    // The ends are public and may move after the value was set, so the fraction is clamped again;
    // equal ends would divide by zero.
    float t = range != 0 ? clamp01((value_ - minValue) / range) : 0;
    auto part = [&](const char* name, const Quad& at, Color flat, float crop = 1) {
        const Sprite* sprite = Resources::sprite(name);
        // The flat colour stands in only where there is no sprite; art takes the tint alone.
        list.sprite(sprite, at, sprite ? tint : tint * flat, crop);
    };
    float height = distance(q[0], q[3]), width = distance(q[0], q[1]);
    Quad band = partOf(q, 0, 0.3f, 1, 0.7f);
    if (!gameObject().getComponent<Image>())
        part("ui/slider_track", band, {0.11f, 0.13f, 0.15f, 1});
    if (t > 0) part("ui/slider_fill", partOf(band, 0, 0, t, 1), {0.73f, 0.55f, 0.13f, 1}, t);
    // A slider 200 wide and 20 tall gives 0.1. The knob is centred on the value, so at t 0 it
    // spans -0.05 to 0.05, half of it past the end.
    float knob = width > 0 ? height / width : 0;  // a square as tall as the slider
    part("ui/slider_knob", partOf(q, t - knob / 2, 0, t + knob / 2, 1), {0.48f, 0.51f, 0.55f, 1});
}

void EventTrigger::describe(Fields& f) {
    f.field("pointerDown", pointerDown.calls);
    f.field("pointerUp", pointerUp.calls);
}

}  // namespace sl
