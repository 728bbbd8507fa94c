#include "engine/ui/PointerDispatch.h"

#include "engine/audio/Audio.h"
#include "engine/core/LiveList.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {

// The widget's own tap, before its listeners run: they may destroy it.
void tap(Audio& audio, const Selectable& widget) {
    if (widget.clickSound.empty()) return;
    audio.play(widget.gameObject().path(), widget.clickSound, widget.clickVolume, 1);
}

bool catchesPointer(const GameObject& o) {
    if (auto* img = o.getComponent<Image>(); img && img->isLive() && img->raycastTarget)
        return true;
    return o.getComponent<Selectable>() || o.getComponent<EventTrigger>() ||
           o.getComponent<ScrollView>();
}

// Screen pixels a press must travel before it becomes a drag.
constexpr float kDragThreshold = 10;

// Walks a canvas's tree in drawing order; the last hit is the topmost. What a mask clips
// away is not hit.
void hitTest(GameObject& o, Vec2 p, GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->isLive() && !g->blocksRaycasts) return;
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

bool showsModal(const Canvas& c) {
    return c.modal && c.showsAChild();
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
void dispatchDrag(PointerState& state, Vec2 p) {
    GameObject* scroll = state.scroll.get();
    auto* view = scroll ? scroll->getComponent<ScrollView>() : nullptr;
    if (!view) return;
    if (!state.dragging) {
        Vec2 d = p - state.pressPosition;
        if (d.x * d.x + d.y * d.y <= kDragThreshold * kDragThreshold) return;
        state.dragging = true;
        // The press on the tile under the drag is over: it hears its release and never clicks.
        if (GameObject* pressed = state.pressed.get()) {
            state.pressed = {};
            if (auto* t = pressed->getComponent<EventTrigger>(); t && t->isLive())
                t->pointerUp.invoke();
        }
        view->beginDrag(canvasPoint(*view, state.pressPosition));
    }
    view->drag(canvasPoint(*view, p));
}

void endDrag(PointerState& state) {
    GameObject* scroll = state.scroll.get();
    bool dragging = state.dragging;
    state.scroll = {};
    state.dragging = false;
    if (!dragging || !scroll) return;
    if (auto* view = scroll->getComponent<ScrollView>()) view->endDrag();
}
}  // namespace

std::vector<Canvas*> reachableCanvases(World& world) {
    std::vector<Canvas*> all = Canvas::topLevel(&world.keptScene());
    for (std::size_t i = all.size(); i-- > 0;)
        if (showsModal(*all[i])) return {all.begin() + static_cast<std::ptrdiff_t>(i), all.end()};
    return all;
}

GameObject* pressHandlerAt(World& world, Vec2 p) {
    return handlerOf(uiObjectAt(world, p.x, p.y));
}

GameObject* uiObjectAt(World& world, float x, float y) {
    GameObject* top = nullptr;
    for (Canvas* c : reachableCanvases(world)) {
        GameObject* hit = nullptr;
        hitTest(c->gameObject(), {x, y}, hit);
        if (hit) top = hit;
    }
    return top;
}

void dispatchPointer(World& world, PointerState& state, Audio& audio) {
    // A captured widget that is gone since holds nothing.
    GameObject* held = state.pressed.get();
    // Most frames have no pointer change and nothing pressed: nothing to hit-test.
    if (!Input::pointerDown() && !Input::pointerUp() && !held && state.scroll.isNull()) return;
    Vec2 p = Input::pointerPosition();

    if (Input::pointerDown()) {
        GameObject* hit = uiObjectAt(world, p.x, p.y);
        GameObject* target = handlerOf(hit);
        // A slider or scroll bar keeps its own drag.
        bool ownDrag =
            target && (target->getComponent<Slider>() || target->getComponent<Scrollbar>());
        ScrollView* view = hit && !ownDrag ? hit->getComponentInParent<ScrollView>() : nullptr;
        state = {target ? target->id() : ObjectId{}, view ? view->gameObject().id() : ObjectId{},
                 false, p};
        held = target;
        if (target) {
            if (auto* t = target->getComponent<EventTrigger>(); t && t->isLive())
                t->pointerDown.invoke();
            follow(*target, p);
        }
    } else if (Input::pointerHeld()) {
        if (held) follow(*held, p);
        dispatchDrag(state, p);
        held = state.pressed.get();  // a drag that began took the press
    }

    if (Input::pointerUp()) endDrag(state);
    if (Input::pointerUp() && held) {
        ObjectId pressed = state.pressed;
        state.pressed = {};
        if (auto* t = held->getComponent<EventTrigger>(); t && t->isLive()) t->pointerUp.invoke();
        // The pointer-up listeners may have destroyed it.
        if (pressed.get() && handlerOf(uiObjectAt(world, p.x, p.y)) == held) {
            if (auto* b = held->getComponent<Button>(); usable(b)) {
                tap(audio, *b);
                b->onClick.invoke();
            }
            if (auto* t = held->getComponent<Toggle>(); usable(t)) {
                tap(audio, *t);
                t->setIsOn(!t->isOn());
            }
        }
    }
}

void takePointerForModals(Input& in) {
    if (!in.down && !in.up && !in.held && in.touchList.empty()) return;
    for (Canvas* c : LiveList<Canvas>::all())
        if (c->isLive() && showsModal(*c)) in.pointerTaken = true;
}

}  // namespace sl
