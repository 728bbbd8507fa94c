/*
 * Draws a screen-space UI tree and converts screen pixels to canvas units. Enabled canvases
 * register in a live list; topLevel keeps those with no live canvas above them and sorts them, and
 * draw walks one tree from the canvas's object down, treating a nested canvas's object as an
 * ordinary child. The canvas rectangle and the point conversion both divide by scaleFactor, which
 * is worked out from the current screen size at each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/TreeOrder.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace sl {

SL_COMPONENT(Canvas);

namespace {
// A control the player cannot use is drawn darker and partly see-through.
constexpr Color kDimmed{0.55f, 0.55f, 0.55f, 0.7f};

// Draws an object's widgets, then its children; tinted darker below a control the player
// cannot use and see-through below a fading group, clipped below a mask.
void drawUi(const GameObject& object, bool dimmed, float alpha, DrawList& list) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    const Mask* mask = nullptr;
    // State is gathered from all components before any is drawn, so their order on the object does
    // not matter. Both values are by-value parameters: a change reaches this object and its
    // descendants, not its siblings. Groups at 0.5 inside 0.5 give 0.25.
    for (auto& c : object.components()) {
        if (!c->isLive()) continue;
        if (auto* s = dynamic_cast<const Selectable*>(c.get());
            s && (!s->interactable || s->dimmed))
            dimmed = true;
        else if (auto* m = dynamic_cast<const Mask*>(c.get()); m && !mask)
            mask = m;
        else if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()))
            alpha *= g->alpha;
    }
    // Leaving here is before any clip is pushed, so pushes and pops stay paired.
    if (alpha <= 0) return;
    Color tint = dimmed ? kDimmed : Color{};
    tint.a *= alpha;
    const auto* rect = object.getComponent<RectTransform>();
    if (rect)
        for (auto& c : object.components()) {
            if (!c->isLive()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                if (!mask || mask->showMaskGraphic) image->draw(*rect, tint, list);
            } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                slider->draw(*rect, tint, list);
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                text->draw(*rect, tint, list);
            }
        }
    // Pushed after the object's own widgets, so the clip cuts only the children.
    if (mask) list.pushClip(mask->clip());
    for (Transform* child : object.transform().children())
        drawUi(child->gameObject(), dimmed, alpha, list);
    if (mask) list.popClip();
}
// Starts at the parent, so a canvas does not count as inside itself.
bool insideLiveCanvas(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<const Canvas*>(c.get()) && c->isLive()) return true;
    return false;
}
}  // namespace

void Canvas::describe(Fields& f) {
    f.field("referenceWidth", referenceWidth);
    f.field("referenceHeight", referenceHeight);
    f.custom("match", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 1)
            return error = "expected a number from 0 to 1", false;
        match = v.get<float>();
        // Giving a valid match is what switches scaleFactor from fitting to blending; a rejected
        // value leaves both members as they were.
        blend = true;
        return true;
    });
    f.field("sortOrder", sortOrder);
    f.field("modal", modal);
    f.field("ownsKeys", ownsKeys);
    f.field("mirrored", mirrored);
}

bool Canvas::showsAChild() const {
    for (const Transform* child : gameObject().transform().children())
        if (child->gameObject().activeInHierarchy()) return true;
    return false;
}

void Canvas::onEnable() {
    LiveList<Canvas>::add(this);
}

void Canvas::onDisable() {
    LiveList<Canvas>::remove(this);
}

std::vector<Canvas*> Canvas::topLevel(const Scene* last) {
    std::vector<std::pair<int, Canvas*>> items;
    for (Canvas* c : LiveList<Canvas>::all()) {
        if (!c->isLive()) continue;
        if (!insideLiveCanvas(c->gameObject())) items.emplace_back(c->sortOrder, c);
    }
    TreeOrder(last).sort(items);
    std::vector<Canvas*> out;
    out.reserve(items.size());
    for (auto& [order, c] : items) out.push_back(c);
    return out;
}

void Canvas::draw(DrawList& list) const {
    drawUi(gameObject(), false, 1, list);
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // With a 1920x1080 reference, a 2400x1080 screen has ratios 1.25 and 1, so fitting gives 1.
    // Blending averages in log2 space: ratios 2 and 1 at match 0.5 give 2^0.5, about 1.41.
    if (!blend) return std::min(w / referenceWidth, h / referenceHeight);
    return std::pow(2.0f,
                    lerp(std::log2(w / referenceWidth), std::log2(h / referenceHeight), match));
}

Rect Canvas::canvasRect() const {
    float k = scaleFactor();
    return {0, 0, Screen::width() / k, Screen::height() / k};
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
    float k = scaleFactor();
    return {screen.x / k, screen.y / k};
}

}  // namespace sl
