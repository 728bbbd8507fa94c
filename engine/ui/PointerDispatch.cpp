#include "engine/ui/PointerDispatch.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {

bool catchesPointer(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->isLive() && img->raycastTarget)
        return true;
    return o.getComponent<Selectable>() || o.getComponent<EventTrigger>() ||
           o.getComponent<ScrollView>();
}

// Screen pixels a press must travel before it becomes a drag.
constexpr float kDragThreshold = 10;

// Walks a canvas's tree in drawing order; the last hit is the topmost.
void hitTest(GameObject& o, Vec2 p, GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<RectTransform>();
        r && catchesPointer(o) && r->screenRect().contains(p))
        top = &o;
    for (Transform* c : o.transform().children()) hitTest(c->gameObject(), p, top);
}

// The object that handles a press on `hit`: the first with a widget, from `hit` upwards.
GameObject* handlerOf(GameObject* hit) {
    for (GameObject* at = hit; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        if (at->getComponent<Selectable>() || at->getComponent<EventTrigger>()) return at;
    return nullptr;
}

std::vector<Canvas*> canvases(Engine& engine) {
    std::vector<Canvas*> out;
    for (Scene* s : {engine.world().activeScene(), &engine.world().keptScene()}) {
        if (!s) continue;
        for (auto& o : s->objects())
            if (auto* c = o->getComponent<Canvas>(); c && c->isLive()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

bool usable(const Selectable* s) {
    return s && s->isLive() && s->interactable;
}

// The value a pressed slider or scroll bar takes from the pointer.
void follow(GameObject& target, Vec2 p) {
    if (auto* s = target.getComponent<Slider>(); usable(s)) s->setValue(s->valueAt(p));
    if (auto* b = target.getComponent<Scrollbar>(); usable(b)) b->setValue(b->valueAt(p));
}

Vec2 canvasPoint(const ScrollView& view, Vec2 screen) {
    auto* rect = view.gameObject().getComponent<RectTransform>();
    Canvas* c = rect ? rect->canvas() : nullptr;
    return c ? c->screenToCanvas(screen) : screen;
}

// Drags a scroll view that the held pointer has moved far enough.
void dispatchDrag(Engine& engine, PointerState& state, Vec2 p) {
    if (state.scroll && !engine.world().exists(state.scroll))
        state = {state.pressed, nullptr, false, {}};
    if (!state.scroll) return;
    auto* view = state.scroll->getComponent<ScrollView>();
    if (!view) return;
    if (!state.dragging) {
        Vec2 d = p - state.pressPosition;
        if (d.x * d.x + d.y * d.y <= kDragThreshold * kDragThreshold) return;
        state.dragging = true;
        // The press on the tile under the drag is over: it hears its release and never clicks.
        if (GameObject* pressed = state.pressed) {
            state.pressed = nullptr;
            if (auto* t = pressed->getComponent<EventTrigger>(); t && t->isLive())
                t->pointerUp.invoke();
        }
        view->beginDrag(canvasPoint(*view, state.pressPosition));
    }
    view->drag(canvasPoint(*view, p));
}

void endDrag(Engine& engine, PointerState& state) {
    GameObject* scroll = state.scroll;
    bool dragging = state.dragging;
    state.scroll = nullptr;
    state.dragging = false;
    if (!dragging || !engine.world().exists(scroll)) return;
    if (auto* view = scroll->getComponent<ScrollView>()) view->endDrag();
}
}  // namespace

GameObject* uiObjectAt(Engine& engine, float x, float y) {
    GameObject* top = nullptr;
    for (Canvas* c : canvases(engine)) {
        GameObject* hit = nullptr;
        hitTest(c->gameObject(), {x, y}, hit);
        if (hit) top = hit;
    }
    return top;
}

void dispatchPointer(Engine& engine, PointerState& state) {
    // Most frames have no pointer change and nothing pressed: nothing to hit-test.
    if (!Input::pointerDown() && !Input::pointerUp() && !state.pressed && !state.scroll) return;
    if (state.pressed && !engine.world().exists(state.pressed)) state.pressed = nullptr;
    Vec2 p = Input::pointerPosition();

    if (Input::pointerDown()) {
        GameObject* hit = uiObjectAt(engine, p.x, p.y);
        GameObject* target = handlerOf(hit);
        // A slider or scroll bar keeps its own drag.
        bool ownDrag =
            target && (target->getComponent<Slider>() || target->getComponent<Scrollbar>());
        ScrollView* view = hit && !ownDrag ? hit->getComponentInParent<ScrollView>() : nullptr;
        state = {target, view ? &view->gameObject() : nullptr, false, p};
        if (target) {
            if (auto* t = target->getComponent<EventTrigger>(); t && t->isLive())
                t->pointerDown.invoke();
            follow(*target, p);
        }
    } else if (Input::pointerHeld()) {
        if (state.pressed) follow(*state.pressed, p);
        dispatchDrag(engine, state, p);
    }

    if (Input::pointerUp()) endDrag(engine, state);
    if (Input::pointerUp() && state.pressed) {
        GameObject* pressed = state.pressed;
        state.pressed = nullptr;
        if (auto* t = pressed->getComponent<EventTrigger>(); t && t->isLive())
            t->pointerUp.invoke();
        if (engine.world().exists(pressed) && handlerOf(uiObjectAt(engine, p.x, p.y)) == pressed) {
            if (auto* b = pressed->getComponent<Button>(); usable(b)) b->onClick.invoke();
            if (auto* t = pressed->getComponent<Toggle>(); usable(t)) t->setIsOn(!t->isOn());
        }
    }
}

}  // namespace sl
