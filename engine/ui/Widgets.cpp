#include "engine/ui/Widgets.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sl {

SL_COMPONENT(Image);
SL_COMPONENT(Text);
SL_COMPONENT(Button);
SL_COMPONENT(Toggle);
SL_COMPONENT(Slider);
SL_COMPONENT(EventTrigger);

namespace {
void describeColor(Fields& f, Color& c) {
    f.custom("color",
             [&c](const nlohmann::json& v, std::string& error) { return readColor(v, c, error); });
}
}  // namespace

void Image::describe(Fields& f) {
    f.field("sprite", spritePath);
    f.field("raycastTarget", raycastTarget);
    describeColor(f, color);
}

const Sprite* Image::sprite() const {
    return slot_.get(spritePath, gameObject(), "Image");
}

void Text::describe(Fields& f) {
    f.field("text", text);
    f.field("fontSize", fontSize);
    f.field("alignment", alignment);
    describeColor(f, color);
}

void Button::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("onClick", onClick.calls);
    f.op("Press", [this] {
        if (interactable) onClick.invoke();
    });
}

void Toggle::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("isOn", isOn_);
    f.field("graphic", graphic);
    f.field("onValueChanged", onValueChanged.calls);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showState();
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
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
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

void EventTrigger::describe(Fields& f) {
    f.field("pointerDown", pointerDown.calls);
    f.field("pointerUp", pointerUp.calls);
}

}  // namespace sl
