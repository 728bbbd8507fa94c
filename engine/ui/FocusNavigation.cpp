#include "engine/ui/FocusNavigation.h"

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace sl {
namespace {

constexpr float kStickPush = 0.5f;  // how far the left stick goes before it moves the focus
constexpr float kRingWidth = 4;     // screen pixels
constexpr Color kRingColor{1.0f, 0.82f, 0.2f, 1};
constexpr int kSliderSteps = 10;      // presses from one end of a slider to the other
constexpr float kOutsideCone = 1e6f;  // screen pixels: more than any distance on a screen

bool usable(const Selectable* s) {
    return s && s->isLive() && s->interactable;
}

Selectable* focusableWidget(GameObject& o) {
    for (Selectable* s : {static_cast<Selectable*>(o.getComponent<Button>()),
                          static_cast<Selectable*>(o.getComponent<Toggle>()),
                          static_cast<Selectable*>(o.getComponent<Slider>())})
        if (usable(s)) return s;
    return nullptr;
}

Rect rectOf(const GameObject& o) {
    auto* r = o.getComponent<RectTransform>();
    return r ? r->screenRect() : Rect{};
}

ScrollView* listOf(GameObject& o) {
    Transform* parent = o.transform().parent();
    return parent ? parent->gameObject().getComponentInParent<ScrollView>() : nullptr;
}

// Every usable widget of the reachable canvases, active and with a rectangle, in drawing order.
void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (focusableWidget(o) && !rectOf(o).empty()) out.push_back(&o);
    for (Transform* c : o.transform().children()) collect(c->gameObject(), out);
}

bool screenOwnsKeys(World& world) {
    for (Canvas* c : reachableCanvases(world))
        if (c->ownsKeys && c->showsAChild()) return true;
    return false;
}

std::vector<GameObject*> candidates(World& world) {
    std::vector<GameObject*> all;
    for (Canvas* c : reachableCanvases(world)) collect(c->gameObject(), all);
    return all;
}

FocusMove requestedMove(FocusState& state) {
    Vec2 stick{Input::padAxis(PadAxis::LeftX), Input::padAxis(PadAxis::LeftY)};
    FocusMove fromStick =
        stickMove(stick) != stickMove(state.lastStick) ? stickMove(stick) : FocusMove::None;
    state.lastStick = stick;
    FocusMove pressed = pressedMove();
    return pressed != FocusMove::None ? pressed : fromStick;
}

// A list's tile out of sight is brought into it as a finger would: the list is dragged by the
// distance between the two tiles and let go without speed, so the list settles as it does
// after a slow drag.
void dragListTowards(ScrollView& list, GameObject& from, GameObject& to) {
    auto* rect = list.gameObject().getComponent<RectTransform>();
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    Vec2 a = canvas->screenToCanvas(rectOf(from).center());
    Vec2 b = canvas->screenToCanvas(rectOf(to).center());
    list.beginDrag(a);
    list.drag(a - (b - a));
    list.stopMovement();
    list.endDrag();
}

void moveSlider(Slider& slider, FocusMove move) {
    float step = slider.wholeNumbers ? 1 : (slider.maxValue - slider.minValue) / kSliderSteps;
    slider.setValue(slider.value() + (move == FocusMove::Right ? step : -step));
}

// Whether the focus may stay where it is: a tile of a list that is moving may be out of sight
// for a while.
bool keepsFocus(World& world, GameObject& o) {
    if (!o.activeInHierarchy() || !focusableWidget(o)) return false;
    if (tapReaches(world, o)) return true;
    ScrollView* list = listOf(o);
    return list && list->gameObject().activeInHierarchy();
}
}  // namespace

Vec2 directionOf(FocusMove move) {
    switch (move) {
        case FocusMove::Up:
            return {0, 1};
        case FocusMove::Down:
            return {0, -1};
        case FocusMove::Left:
            return {-1, 0};
        case FocusMove::Right:
            return {1, 0};
        case FocusMove::None:
            break;
    }
    return {};
}

FocusMove stickMove(Vec2 stick) {
    if (std::fabs(stick.x) < kStickPush && std::fabs(stick.y) < kStickPush) return FocusMove::None;
    if (std::fabs(stick.x) >= std::fabs(stick.y))
        return stick.x > 0 ? FocusMove::Right : FocusMove::Left;
    return stick.y > 0 ? FocusMove::Up : FocusMove::Down;
}

FocusMove pressedMove() {
    if (Input::keyDown(Key::Up) || Input::padDown(PadButton::DpadUp)) return FocusMove::Up;
    if (Input::keyDown(Key::Down) || Input::padDown(PadButton::DpadDown)) return FocusMove::Down;
    if (Input::keyDown(Key::Left) || Input::padDown(PadButton::DpadLeft)) return FocusMove::Left;
    if (Input::keyDown(Key::Right) || Input::padDown(PadButton::DpadRight)) return FocusMove::Right;
    return FocusMove::None;
}

bool tapReaches(World& world, GameObject& widget) {
    Rect r = rectOf(widget);
    // Panels kept out of sight beside the screen are no place a finger reaches.
    Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    auto* trigger = widget.getComponent<EventTrigger>();
    bool answersTap = focusableWidget(widget) || (trigger && trigger->isLive());
    return !r.empty() && screen.contains(r.center()) && answersTap &&
           pressHandlerAt(world, r.center()) == &widget;
}

bool tapWidget(World& world, GameObject& widget) {
    if (!tapReaches(world, widget)) return false;
    ObjectId id = widget.id();
    if (auto* t = widget.getComponent<EventTrigger>(); t && t->isLive()) {
        t->pointerDown.invoke();
        if (id.get()) t->pointerUp.invoke();
    }
    // The trigger's listeners may have destroyed it.
    if (!id.get()) return true;
    if (auto* b = widget.getComponent<Button>(); usable(b)) b->onClick.invoke();
    if (auto* t = widget.getComponent<Toggle>(); usable(t)) t->setIsOn(!t->isOn());
    return true;
}

bool tapReaches(GameObject& widget) {
    return tapReaches(World::current(), widget);
}

bool tapWidget(GameObject& widget) {
    return tapWidget(World::current(), widget);
}

GameObject* nextFocus(World& world, GameObject* from, FocusMove move) {
    std::vector<GameObject*> all = candidates(world);
    if (!from) {
        // The first focus: what a tap reaches nearest the middle of the screen.
        Vec2 middle{Screen::width() / 2.0f, Screen::height() / 2.0f};
        GameObject* best = nullptr;
        float bestDistance = 0;
        for (GameObject* o : all) {
            if (!tapReaches(world, *o)) continue;
            Vec2 d = rectOf(*o).center() - middle;
            float distance = d.x * d.x + d.y * d.y;
            if (!best || distance < bestDistance) best = o, bestDistance = distance;
        }
        return best;
    }
    Vec2 dir = directionOf(move);
    Vec2 at = rectOf(*from).center();
    ScrollView* fromList = listOf(*from);
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* o : all) {
        if (o == from) continue;
        // Out of sight only a tile of the same list: the list brings it in.
        if (!tapReaches(world, *o) && !(fromList && listOf(*o) == fromList)) continue;
        Vec2 d = rectOf(*o).center() - at;
        float along = d.x * dir.x + d.y * dir.y;
        if (along < 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Within 45 degrees of the direction before anything further round.
        float score = along + 2 * across + (across > along ? kOutsideCone : 0);
        if (!best || score < bestScore) best = o, bestScore = score;
    }
    return best;
}

void dispatchFocus(World& world, Input& in, FocusState& state) {
    bool touched = std::any_of(in.touchList.begin(), in.touchList.end(),
                               [](const Touch& t) { return t.phase == Touch::Phase::Began; });
    if ((in.down && !in.downByKeys) || touched) {
        state.ringShown = false;
        state.focused = {};
    }
    FocusMove move = requestedMove(state);
    if (screenOwnsKeys(world)) {
        state.ringShown = false;
        return;
    }
    bool activate = Input::keyDown(Key::Enter) || Input::padDown(PadButton::A);
    if (move == FocusMove::None && !activate && !state.ringShown) return;

    GameObject* focused = state.focused.get();
    if (focused && !keepsFocus(world, *focused)) {
        // Covered by a screen that showed over it: it gets the focus back when that goes.
        if (focused->activeInHierarchy()) state.covered = focused->id();
        focused = nullptr;
    }
    bool firstFocus = !focused && (move != FocusMove::None || activate || state.ringShown);
    if (!focused && firstFocus) {
        // The focus went with its screen (a closed panel, a new scene, a modal that showed):
        // while keys are in use it goes back to what the screen covered, else to the middle.
        GameObject* covered = state.covered.get();
        focused = covered && tapReaches(world, *covered)
                      ? covered
                      : nextFocus(world, nullptr, FocusMove::None);
        if (focused == covered) state.covered = {};
    }
    state.focused = focused ? focused->id() : ObjectId{};
    if (move != FocusMove::None || activate) state.ringShown = true;
    if (!focused || firstFocus) return;

    if (auto* slider = focused->getComponent<Slider>();
        slider && (move == FocusMove::Left || move == FocusMove::Right)) {
        moveSlider(*slider, move);
    } else if (move != FocusMove::None) {
        if (GameObject* next = nextFocus(world, focused, move)) {
            ScrollView* list = listOf(*focused);
            if (list && !tapReaches(world, *next)) dragListTowards(*list, *focused, *next);
            state.focused = next->id();
        }
    } else if (activate) {
        tapWidget(world, *focused);
    }
}

void drawFocusRing(const FocusState& state, DrawList& list) {
    GameObject* focused = state.focused.get();
    if (!state.ringShown || !focused || !focused->activeInHierarchy()) return;
    Rect r = rectOf(*focused);
    if (r.empty()) return;
    float w = kRingWidth;
    float x0 = r.x - w, y0 = r.y - w, x1 = r.x + r.width + w, y1 = r.y + r.height + w;
    auto bar = [&](float ax, float ay, float bx, float by) {
        Vec2 points[] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
        list.polygon(points, kRingColor);
    };
    bar(x0, y0, x1, y0 + w);  // below
    bar(x0, y1 - w, x1, y1);  // above
    bar(x0, y0, x0 + w, y1);  // left
    bar(x1 - w, y0, x1, y1);  // right
}

}  // namespace sl
