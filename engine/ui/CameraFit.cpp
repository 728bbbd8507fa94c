/*
 * Adjusts a camera's view scale and offset so that a target's drawables fill the part of the
 * screen left between the insets. onCreate records the camera's first position and size.
 * onAfterFrame then measures what is drawn, fits the target, carries over how far the camera has
 * since moved and zoomed, and last makes room for the objects that must stay in view. The measured
 * rectangles persist between runs in the target's local space, and are turned into world space
 * when needed.
 */
#include "engine/ui/CameraFit.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/ui/Canvas.h"

namespace sl {

SL_COMPONENT(CameraFit);

void CameraFit::describe(Fields& f) {
    f.field("target", target);
    f.field("keepInView", keepInView);
    f.field("keepTouchable", keepTouchable);
    f.field("ignore", ignore);
    f.field("canvas", canvas);
    f.field("insetLeft", insetLeft);
    f.field("insetRight", insetRight);
    f.field("insetBottom", insetBottom);
    f.field("insetTop", insetTop);
    f.custom("fill", [this](const nlohmann::json& v, std::string& error) {
        // Zero has to be refused because the pixels per unit derived from `fill` are divided by
        // later.
        if (!v.is_number() || !(v.get<float>() > 0 && v.get<float>() <= 1))
            return error = "expected a number above 0, at most 1", false;
        fill = v.get<float>();
        return true;
    });
}

void CameraFit::onCreate() {
    if (!require(camera_ = gameObject().getComponent<Camera>(), "a Camera on its own object") ||
        !require(target, "its target"))
        return;
    // These are the reference for the later ratio and shift, so they must be taken before the
    // camera moves or zooms.
    firstPosition_ = transform().position();
    firstSize_ = camera_->orthographicSize;
}

// Rebuilds `shown` from the live drawables under `objects`. One already in it keeps the rectangle
// first taken, so later changes of its bounds don't move the view; a new one must overlap the
// first view. One that drops out is measured afresh if it returns.
void CameraFit::measure(const std::vector<const GameObject*>& objects, bool touchable,
                        Shown& shown) const {
    // What the first view shows at the widest screen: parts kept outside it are hidden.
    float halfWidth = firstSize_ * Screen::kWidest;
    Rect firstView{firstPosition_.x - halfWidth, firstPosition_.y - firstSize_, 2 * halfWidth,
                   2 * firstSize_};
    Shown now;
    auto take = [&](const GameObject& o) {
        for (auto& c : o.components()) {
            auto* d = dynamic_cast<const Drawable*>(c.get());
            if (!d || !d->isLive()) continue;
            Rect r;
            if (auto it = shown.find(d); it != shown.end())
                now.emplace(d, it->second);
            else if (d->bounds(target->transform(), r) && world({{d, r}}).overlaps(firstView))
                now.emplace(d, r);
        }
    };
    // An inactive, destroyed or ignored object ends the walk for its whole subtree. Once `taking`
    // is true it holds for all descendants, so a picture below a collider counts as touchable.
    auto walk = [&](auto& self, const GameObject& o, bool taking) -> void {
        if (!o.activeInHierarchy() || o.destroyed()) return;
        if (std::find(ignore.begin(), ignore.end(), &o) != ignore.end()) return;
        taking = taking ||
                 (touchable && (o.getComponent<BoxCollider>() || o.getComponent<BoxCollider2D>()));
        if (taking) take(o);
        for (Transform* child : o.transform().children()) self(self, child->gameObject(), taking);
    };
    for (const GameObject* o : objects)
        if (o) walk(walk, *o, !touchable);
    // Replaced only after the walk, since `take` looks up the earlier rectangles in it.
    shown = std::move(now);
}

Rect CameraFit::world(const Shown& shown) const {
    Rect local;
    for (auto& [d, r] : shown) local = local.united(r);
    if (local.empty() || !target) return {};
    // All four corners are mapped because a turned target can make any of them the outermost: a 2
    // by 1 rectangle turned a quarter spans 1 by 2.
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vec2 c : {Vec2{local.x, local.y}, Vec2{local.x + local.width, local.y},
                   Vec2{local.x, local.y + local.height},
                   Vec2{local.x + local.width, local.y + local.height}}) {
        Vec3 p = target->transform().transformPoint({c.x, c.y, 0});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect CameraFit::keptBounds() const {
    if (listedShown_.empty() && touchableShown_.empty()) return targetBounds();
    Rect listed = world(listedShown_), touchable = world(touchableShown_);
    return listed.united(touchable);
}

Rect CameraFit::safeRect() const {
    // Insets are multiplied by the canvas scale to get pixels. At scale 2 on a 1280 pixel wide
    // screen, insets of 100 left and 50 right leave 1280 - 200 - 100 = 980. The floor of 1 keeps
    // the size positive when insets exceed the screen.
    float k = canvas ? canvas->scaleFactor() : 1;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The controls' sides swap with a mirrored canvas, and their insets with them.
    bool mirrored = canvas && canvas->mirrored;
    float left = mirrored ? insetRight : insetLeft, right = mirrored ? insetLeft : insetRight;
    float x0 = left * k, y0 = insetBottom * k;
    return {x0, y0, std::max(1.0f, w - x0 - right * k), std::max(1.0f, h - y0 - insetTop * k)};
}

void CameraFit::onAfterFrame() {
    if (!camera_ || !target || target->destroyed() || !(firstSize_ > 0)) return;
    measure({target}, false, targetShown_);
    measure({keepInView.begin(), keepInView.end()}, false, listedShown_);
    if (keepTouchable) measure({target}, true, touchableShown_);
    Rect bounds = targetBounds();
    if (bounds.empty()) {
        camera_->viewScale = 1;
        camera_->viewOffset = {};
        return;
    }
    Rect safe = safeRect();
    float h = static_cast<float>(Screen::height());
    Vec2 screenCentre{static_cast<float>(Screen::width()) / 2, h / 2};
    // The first view: the target fills the safe rectangle, centred in it.
    float pixelsPerUnit = fill * std::min(safe.width / bounds.width, safe.height / bounds.height);
    // The size is half the view's height in world units: 720 pixels at 60 per unit give 720 / 120
    // = 6.
    float firstSize = h / (2 * pixelsPerUnit);
    // The camera shifts opposite to the safe rectangle: if its centre lies 60 pixels right of the
    // screen's, at 60 per unit the camera goes 1 unit left of the target's centre.
    Vec2 firstCentre = bounds.center() - (safe.center() - screenCentre) * (1 / pixelsPerUnit);

    // The camera's picture keeps its proportions to the first view's.
    Vec3 at = transform().position();
    // With the camera zoomed to half its first size the ratio is 0.5, which halves both the fitted
    // size and the shift.
    float ratio = camera_->orthographicSize / firstSize_;
    float size = firstSize * ratio;
    Vec2 centre = at.xy() + (firstCentre - firstPosition_.xy()) * ratio;

    // The kept objects stay inside the safe rectangle: no closer than fits them, moved in.
    if (Rect kept = keptBounds(); !kept.empty()) {
        float most = std::min(safe.width / kept.width, safe.height / kept.height);
        // A larger size shows more, so taking the maximum can only zoom out. It also makes the
        // kept bounds fit, which lets `inside` correct one side without pushing the other out.
        size = std::max(size, h / (2 * most));
        float ppu = h / (2 * size);
        auto inside = [&](float lo, float extent, float safeLo, float safeExtent, float middle,
                          float& c) {
            // `a` and `b` are the object's edges in pixels. With `a` at 140, the safe edge at 200
            // and 60 pixels per unit, `c` drops by 1 and the object lands on 200.
            float a = (lo - c) * ppu + middle, b = a + extent * ppu;
            if (a < safeLo)
                c += (a - safeLo) / ppu;
            else if (b > safeLo + safeExtent)
                c += (b - safeLo - safeExtent) / ppu;
        };
        inside(kept.x, kept.width, safe.x, safe.width, screenCentre.x, centre.x);
        inside(kept.y, kept.height, safe.y, safe.height, screenCentre.y, centre.y);
    }
    // The result goes into separate view fields, leaving the camera's own size and position alone;
    // otherwise the next run would take this correction for camera movement.
    camera_->viewScale = size / std::max(1e-6f, camera_->orthographicSize);
    camera_->viewOffset = centre - at.xy();
}

}  // namespace sl
