#include "engine/ui/PointerDispatch.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {

bool catchesPointer(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->isLive() && img->raycastTarget)
        return true;
    return o.getComponent<Selectable>() || o.getComponent<EventTrigger>();
}

// Walks a canvas's tree in drawing order; the last hit is the topmost. What a mask clips
// away is not hit.
void hitTest(GameObject& o, Vec2 p, GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.getComponent<RectTransform>();
        r && catchesPointer(o) && r->screenRect().contains(p))
        top = &o;
    if (auto* m = o.getComponent<Mask>(); m && m->isLive() && !m->clip().contains(p)) return;
    for (Transform* c : o.transform().children()) hitTest(c->gameObject(), p, top);
}

// The object that handles a press on `hit`: the first with a widget, from `hit` upwards.
GameObject* handlerOf(GameObject* hit) {
    for (GameObject* at = hit; at;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        if (at->getComponent<Selectable>() || at->getComponent<EventTrigger>()) return at;
    return nullptr;
}

bool usable(const Selectable* s) {
    return s && s->isLive() && s->interactable;
}
}  // namespace

GameObject* uiObjectAt(Engine& engine, float x, float y) {
    GameObject* top = nullptr;
    for (Canvas* c : Canvas::topLevel(&engine.world().keptScene())) {
        GameObject* hit = nullptr;
        hitTest(c->gameObject(), {x, y}, hit);
        if (hit) top = hit;
    }
    return top;
}

void dispatchPointer(Engine& engine, PointerState& state) {
    // A captured widget that is gone since holds nothing.
    GameObject* held = state.pressed.get();
    // Most frames have no pointer change and nothing pressed: nothing to hit-test.
    if (!Input::pointerDown() && !Input::pointerUp() && !held) return;
    Vec2 p = Input::pointerPosition();

    if (Input::pointerDown()) {
        GameObject* target = handlerOf(uiObjectAt(engine, p.x, p.y));
        state.pressed = target ? target->id() : ObjectId{};
        held = target;
        if (target) {
            if (auto* t = target->getComponent<EventTrigger>(); t && t->isLive())
                t->pointerDown.invoke();
            if (auto* s = target->getComponent<Slider>(); usable(s)) s->setValue(s->valueAt(p));
        }
    } else if (Input::pointerHeld() && held) {
        if (auto* s = held->getComponent<Slider>(); usable(s)) s->setValue(s->valueAt(p));
    }

    if (Input::pointerUp() && held) {
        ObjectId pressed = state.pressed;
        state.pressed = {};
        if (auto* t = held->getComponent<EventTrigger>(); t && t->isLive()) t->pointerUp.invoke();
        // The pointer-up listeners may have destroyed it.
        if (pressed.get() && handlerOf(uiObjectAt(engine, p.x, p.y)) == held) {
            if (auto* b = held->getComponent<Button>(); usable(b)) b->onClick.invoke();
            if (auto* t = held->getComponent<Toggle>(); usable(t)) t->setIsOn(!t->isOn());
        }
    }
}

}  // namespace sl
