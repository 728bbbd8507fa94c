/*
 * Scrolls a content rectangle behind a viewport by moving its anchored position. The pointer code
 * calls beginDrag, drag and endDrag in canvas units; drag places the content directly, and
 * onAfterFrame measures its speed, which carries on as coasting or feeds the edge spring after
 * release. boundsOffset is the shared edge test, returning the move that would bring the content
 * back. onAfterFrame also compares positions between frames to update the scroll bar and notify
 * listeners, whatever moved the content.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace sl {

SL_COMPONENT(ScrollView);

namespace {
// The rubber band of an elastic drag past the edge: the further out, the less it follows.
float rubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return overStretch;
    // The result approaches viewSize but never reaches it: 1000 past the edge of a 550 view gives
    // (1 - 1/2) * 550 = 275. The sign of the input is kept.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the game programming gems form).
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step passed the target; landing on it exactly prevents oscillation about the
    // edge.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

bool movesOn(const ScrollView& v, int axis) {
    return axis == 0 ? v.horizontal : v.vertical;
}
// Returns a reference, so the per-axis loops can write through it.
float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float sizeOf(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}
}  // namespace

void ScrollView::describe(Fields& f) {
    f.field("content", content);
    f.field("viewport", viewport);
    f.field("horizontalScrollbar", horizontalScrollbar);
    f.field("horizontal", horizontal);
    f.field("vertical", vertical);
    f.custom("movementType", [this](const nlohmann::json& v, std::string& error) {
        if (v == "Unrestricted")
            movementType = MovementType::Unrestricted;
        else if (v == "Elastic")
            movementType = MovementType::Elastic;
        else if (v == "Clamped")
            movementType = MovementType::Clamped;
        else {
            error = "expected \"Unrestricted\", \"Elastic\" or \"Clamped\"";
            return false;
        }
        return true;
    });
    f.field("elasticity", elasticity);
    f.field("inertia", inertia);
    f.field("decelerationRate", decelerationRate);
    f.field("onValueChanged", onValueChanged.calls);
    f.field("onBeginDrag", onBeginDrag.calls);
    f.field("onEndDrag", onEndDrag.calls);
}

void ScrollView::onCreate() {
    if (horizontalScrollbar)
        horizontalScrollbar->onValueChanged.addListener([this](float v) {
            // Scroll bar changes are ignored during a drag, which owns the position. The vertical
            // position is passed back unchanged.
            if (!dragging_) setNormalizedPosition({v, normalizedPosition().y});
        });
}

void ScrollView::onDisable() {
    // A view enabled again neither resumes the old drag nor coasts; drag calls do nothing until
    // the next beginDrag.
    dragging_ = false;
    velocity = {};
}

RectTransform& ScrollView::viewRect() const {
    if (viewport) return *viewport;
    return *gameObject().getComponent<RectTransform>();
}

// The correction to add once the content has moved by `delta`. For a view from 0 to 400 and
// content 1000 wide, a start at 30 gives -30, and a start at -650 ends at 350 and gives 50. Axes
// that do not scroll get no correction.
Vec2 ScrollView::boundsOffset(Vec2 delta) const {
    Vec2 offset;
    if (!content || movementType == MovementType::Unrestricted) return offset;
    Rect view = viewRect().canvasRect();
    Rect box = content->canvasRect();
    for (int axis = 0; axis < 2; ++axis) {
        if (!movesOn(*this, axis)) continue;
        float viewSize = sizeOf(view, axis), size = sizeOf(box, axis);
        float lo = at(box, axis) + (axis == 0 ? delta.x : delta.y);
        // Content smaller than the view is kept where its pivot puts it.
        if (size < viewSize) {
            float pivot = axis == 0 ? content->pivot.x : content->pivot.y;
            // Treats the content as filling the view, with the spare room split by the pivot: 200
            // in a view of 400 with pivot 0.5 rests 100 in from the view's start.
            lo -= (viewSize - size) * pivot;
            size = viewSize;
        }
        float viewLo = at(view, axis);
        if (lo > viewLo)
            at(offset, axis) = viewLo - lo;
        else if (lo + size < viewLo + viewSize)
            at(offset, axis) = viewLo + viewSize - (lo + size);
    }
    return offset;
}

Vec2 ScrollView::normalizedPosition() const {
    Vec2 out;
    if (!content) return out;
    Rect view = viewRect().canvasRect();
    Rect box = content->canvasRect();
    for (int axis = 0; axis < 2; ++axis) {
        float range = sizeOf(box, axis) - sizeOf(view, axis);
        if (range <= 0) continue;
        // 0 is the content's start at the view's start, 1 its end at the view's end: content 1000
        // wide at -150 in a view of 400 at 0 gives 150 / 600 = 0.25. Content that fits has no
        // range and is skipped, which also avoids dividing by zero.
        at(out, axis) = (at(view, axis) - at(box, axis)) / range;
    }
    return out;
}

void ScrollView::setNormalizedPosition(Vec2 p) {
    if (!content) return;
    Rect view = viewRect().canvasRect();
    Rect box = content->canvasRect();
    Vec2 pos = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float range = sizeOf(box, axis) - sizeOf(view, axis);
        if (range <= 0 || !movesOn(*this, axis)) continue;
        float wanted = at(view, axis) - (axis == 0 ? p.x : p.y) * range;
        // Shifts by the difference between wanted and present edges, so the content's anchors and
        // pivot need not be known. `p` is not limited to 0 to 1 here.
        at(pos, axis) += wanted - at(box, axis);
    }
    setContentPosition(pos);
}

void ScrollView::setContentPosition(Vec2 p) {
    // An axis that does not scroll keeps its position, whichever caller asks.
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    content->anchoredPosition = p;
}

void ScrollView::beginDrag(Vec2 pointer) {
    onBeginDrag.invoke();
    // Checked after the listeners, since they may have disabled the view.
    if (!isLive() || !content) return;
    dragging_ = true;
    pointerStart = pointer;
    contentStart = content->anchoredPosition;
}

void ScrollView::drag(Vec2 pointer) {
    if (!dragging_ || !isLive()) return;
    // Measured from the start of the drag, not the last call, so edge corrections do not build up
    // and the content returns as the pointer does.
    Vec2 wanted = contentStart + (pointer - pointerStart);
    Vec2 offset = boundsOffset(wanted - content->anchoredPosition);
    for (int axis = 0; axis < 2; ++axis) {
        float& o = at(offset, axis);
        if (o == 0) continue;
        if (movementType == MovementType::Clamped)
            at(wanted, axis) += o;
        else if (movementType == MovementType::Elastic)
            at(wanted, axis) += o - rubberDelta(o, sizeOf(viewRect().canvasRect(), axis));
    }
    setContentPosition(wanted);
}

void ScrollView::endDrag() {
    dragging_ = false;
    onEndDrag.invoke();
}

void ScrollView::onAfterFrame() {
    if (!content) return;
    float dt = Time::unscaledDelta();
    Vec2 pos = content->anchoredPosition;
    if (!dragging_ && dt > 0) {
        Vec2 offset = boundsOffset({});
        for (int axis = 0; axis < 2; ++axis) {
            if (!movesOn(*this, axis)) continue;
            float& v = at(velocity, axis);
            float& p = at(pos, axis);
            float o = at(offset, axis);
            // Coasting past an edge lands here on the next frame, and the spring takes over the
            // same velocity, so the motion does not jump.
            if (movementType == MovementType::Elastic && o != 0) {
                p = smoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed kept per second, whatever the frame rate:
                // at 0.25, a speed of 1000 is 500 after half a second. Below 1 unit a second it
                // stops.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            pos = pos + boundsOffset(pos - content->anchoredPosition);
        if (!(pos == content->anchoredPosition)) setContentPosition(pos);
    }
    pos = content->anchoredPosition;
    if (dragging_ && inertia && havePrevious_ && dt > 0) {
        Vec2 now = (pos - previousPosition) * (1 / dt);
        float k = std::min(1.0f, dt * 10);
        // Smooths the drag speed so one uneven frame does not decide the coasting: at a dt of 0.02
        // the newest sample weighs 0.2.
        velocity = velocity * (1 - k) + now * k;
    }
    if (!havePrevious_ || !(pos == previousPosition)) {
        Vec2 n = normalizedPosition();
        // Set without notifying, or the bar's listener would move the content again. The first
        // frame sets the bar but does not invoke onValueChanged.
        if (horizontalScrollbar) horizontalScrollbar->setValueWithoutNotify(n.x);
        if (havePrevious_) onValueChanged.invoke(n);
    }
    // `pos` was read before the listeners ran, so content they moved counts as a change next
    // frame.
    previousPosition = pos;
    havePrevious_ = true;
}

}  // namespace sl
