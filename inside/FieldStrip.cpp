#include "inside/FieldStrip.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/Lookup.h"
#include "gun/Reload.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "inside/Cutaway.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(FieldStrip);

namespace {
// Internal parts are drawn over the gun's own art, as a part lifted into view.
constexpr int kInternalOrder = 30;
// A key's drag on screen, pixels: past the tap's travel whatever the zoom.
constexpr float kKeyDrag = 200;
// A tray place and the art inside it, canvas units.
constexpr float kSlotWidth = 190, kSlotHeight = 150, kArtWidth = 170, kArtHeight = 80;

std::string text(const std::string& key) {
    return LocalizationManager::GetInstance().text(key);
}

sl::Preferences& prefs() {
    return sl::Engine::current().preferences();
}

// The art of an object as the player sees it now: its renderers drawn at present.
std::vector<sl::SpriteRenderer*> shownArt(sl::GameObject& object) {
    std::vector<sl::SpriteRenderer*> all, shown;
    object.getComponentsInChildren(all);
    for (sl::SpriteRenderer* r : all)
        if (r->enabled() && r->sprite()) shown.push_back(r);
    return shown;
}

float area(const sl::Rect& r) {
    return r.width * r.height;
}
}  // namespace

void FieldStrip::describe(sl::Fields& f) {
    // Copies of the state for scripts to read; what a script writes there is overwritten.
    f.field("phase", shownPhase_);
    f.field("done", shownDone_);
}

void FieldStrip::onSetup() {
    const std::string scene = sl::SceneManager::activeSceneName();
    sl::GameObject* parts = partsRoot();
    sl::Transform& self = transform();
    auto child = [&](const char* path) {
        sl::Transform* t = self.find(path);
        return t ? &t->gameObject() : nullptr;
    };
    if (!require(order_ = inside::stripOf(scene), "a strip order for \"" + scene + "\"") ||
        !require(shot_ = componentOn<Shot>(parts), "the parts root with a Shot") ||
        !require(frame_ = parts->transform().find("pivot/recoil"), "the parts' \"pivot/recoil\"") ||
        !require(buttons_ = child("Buttons"), "\"Buttons\"") ||
        !require(enterButton_ = componentOn<sl::Button>(child("Buttons/Field strip Button")),
                 "\"Buttons/Field strip Button\" with a Button") ||
        !require(result_ = componentOn<sl::Text>(child("Buttons/Result")),
                 "\"Buttons/Result\" with a Text") ||
        !require(stripScreen_ = child("Strip Canvas/Strip"), "\"Strip Canvas/Strip\"") ||
        !require(stripCanvas_ = componentOn<sl::Canvas>(child("Strip Canvas")),
                 "\"Strip Canvas\" with a Canvas") ||
        !require(leaveButton_ = componentOn<sl::Button>(child("Strip Canvas/Strip/Leave Button")),
                 "\"Strip Canvas/Strip/Leave Button\" with a Button") ||
        !require(line_ = componentOn<sl::Text>(child("Strip Canvas/Strip/Step Line")),
                 "\"Strip Canvas/Strip/Step Line\" with a Text") ||
        !require(timer_ = componentOn<sl::Text>(child("Strip Canvas/Strip/Timer")),
                 "\"Strip Canvas/Strip/Timer\" with a Text") ||
        !require(tray_ = child("Strip Canvas/Strip/Tray"), "\"Strip Canvas/Strip/Tray\"") ||
        !resolve())
        return;
    enterButton_->onClick.addListener(*this, [this] { enter(); });
    leaveButton_->onClick.addListener(*this, [this] { leave(); });
    stripScreen_->setActive(false);
}

// Finds what each step acts on and takes off, and makes the internal parts' art and the tray's
// places; one error line for each step the scene does not have.
bool FieldStrip::resolve() {
    sl::Scene& scene = *gameObject().scene();
    sl::Transform& parts = partsRoot()->transform();
    sl::GameObject& internals = scene.createObject("strip parts", frame_);
    const std::string gun = sl::SceneManager::activeSceneName();
    bool sound = true;
    auto below = [&](const std::string& path, const inside::StripStep& step) -> sl::GameObject* {
        if (sl::Transform* t = parts.find(path)) return &t->gameObject();
        sl::Log::error(gun + ": the field strip's step \"" + step.step + "\" names \"" + path +
                       "\", which the gun's parts do not have");
        sound = false;
        return nullptr;
    };
    for (const inside::StripStep& step : order_->steps) {
        Piece piece;
        if (!step.part.empty()) {
            sl::GameObject& art = scene.createObject(step.part, &internals.transform());
            art.transform().setLocalPosition({step.at.x, step.at.y, 0});
            art.setOrder(kInternalOrder);
            auto& renderer = art.addComponent<sl::SpriteRenderer>();
            renderer.spritePath = "inside/" + gun + "/" + step.part;
            if (!renderer.sprite()) {
                sl::Log::error(gun + ": the field strip's part \"" + step.part + "\" has no art " +
                               renderer.spritePath);
                sound = false;
            }
            art.setActive(false);
            piece.target = piece.off = &art;
        } else {
            piece.target = below(step.object, step);
            const std::string off = step.takenOff();
            piece.off = off.empty()          ? nullptr
                        : off == step.object ? piece.target
                                             : below(off, step);
        }
        pieces_.push_back(piece);
    }
    if (!sound) {
        require<sl::GameObject>(nullptr, "every object its strip order names");
        return false;
    }
    for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) buildSlot(i);
    return true;
}

// A tray place: a button (tapped to put the part back) with the part's art and name.
void FieldStrip::buildSlot(int index) {
    if (!pieces_[index].off) return;
    sl::Scene& scene = *gameObject().scene();
    sl::GameObject& slot = scene.createObject(order_->steps[index].step, &tray_->transform());
    auto& rect = slot.addComponent<sl::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {kSlotWidth, kSlotHeight};
    auto& frame = slot.addComponent<sl::Image>();
    frame.spritePath = "ui/tile";
    auto& button = slot.addComponent<sl::Button>();
    button.clickSound = "ui tap";
    button.onClick.addListener(*this, [this, index] { tapSlot(index); });

    sl::GameObject& art = scene.createObject("Art", &slot.transform());
    auto& artRect = art.addComponent<sl::RectTransform>();
    artRect.anchoredPosition = {0, 18};
    art.addComponent<sl::Image>().raycastTarget = false;

    sl::GameObject& label = scene.createObject("Name", &slot.transform());
    auto& labelRect = label.addComponent<sl::RectTransform>();
    labelRect.anchoredPosition = {0, -50};
    labelRect.sizeDelta = {kSlotWidth, 40};
    label.addComponent<sl::Text>().fontSize = 24;
    slot.setActive(false);
    pieces_[index].slot = &slot;
}

void FieldStrip::onDestroy() {
    hold_.set(false);
}

bool FieldStrip::gunBusy() const {
    if (shot_->isOptions || shot_->canFire) return true;
    if (Reload::instance && Reload::instance->isReloading) return true;
    return Repertir::instance && Repertir::instance->lockedTouch;
}

bool FieldStrip::enter() {
    if (inert() || phase_ != Phase::Off) return false;
    if (gunBusy()) {
        result_->text = text("strip busy");
        return false;
    }
    result_->text.clear();
    // The strip lays out the gun's own parts, so it shows the gun whole.
    if (Cutaway* view = Cutaway::instance; view && view->on) view->setOn(false);
    stripScreen_->setActive(true);
    stripCanvas_->ownsKeys = true;
    keysFrom_ = sl::Time::frame() + 1;
    phase_ = Phase::Stripping;
    done_ = 0;
    startedAt_ = sl::Time::realTime();
    hold_.set(true);
    showInternals();
    layOutTray();
    showNext();
    return true;
}

void FieldStrip::leave() {
    if (phase_ == Phase::Off) return;
    for (int i = done_ - 1; i >= 0; --i) putBack(i);
    done_ = 0;
    phase_ = Phase::Off;
    pressed_ = nullptr;
    showInternals();
    stripScreen_->setActive(false);
    stripCanvas_->ownsKeys = false;
    hold_.set(false);
}

const std::string& FieldStrip::stepLine() const {
    static const std::string none;
    return line_ ? line_->text : none;
}

void FieldStrip::onFrame() {
    if (inert() || phase_ == Phase::Off) return;
    // The back key leaves the strip, the gun put back whole, before it would leave the gun.
    if (sl::Input::keyDown(sl::Key::Escape) && !sl::Application::isEditor()) {
        sl::Input::takeKeyDown(sl::Key::Escape);
        leave();
        return;
    }
    if (!sl::Camera::main()) return;
    actByKeys();
    if (phase_ != Phase::Stripping) return;
    if (sl::Input::pointerDown()) {
        pressed_ = hitAt(sl::Input::pointerPosition());
        pressedAt_ = gunPoint(sl::Input::pointerPosition());
    }
    if (!sl::Input::pointerUp() || !pressed_) return;
    sl::Vec3 travel = gunPoint(sl::Input::pointerPosition()) - pressedAt_;
    sl::GameObject* target = pressed_;
    pressed_ = nullptr;
    act(target, inputOf(travel));
}

// A screen point in the gun's own frame.
sl::Vec3 FieldStrip::gunPoint(sl::Vec2 screen) const {
    return frame_->inverseTransformPoint(
        sl::Camera::main()->screenToWorld({screen.x, screen.y, 10}));
}

// A gesture by its travel in the gun's frame: short is a tap, else the way it mostly went.
inside::StripInput FieldStrip::inputOf(sl::Vec3 travel) const {
    if (std::hypot(travel.x, travel.y) < kTapTravel) return inside::StripInput::Tap;
    if (std::fabs(travel.x) >= std::fabs(travel.y))
        return travel.x < 0 ? inside::StripInput::DragBack : inside::StripInput::DragForward;
    return travel.y < 0 ? inside::StripInput::DragDown : inside::StripInput::DragUp;
}

// The keys work the next part as a finger would: a tap, or a drag that way on screen, which
// the gun's frame turns into back, forward, up or down as it does the pointer's. In assembly
// a tap puts back the next part.
void FieldStrip::actByKeys() {
    // The keys and the stick the focus ring moves by: a push of the stick counts once.
    const sl::FocusMove stick = sl::stickMove(
        {sl::Input::padAxis(sl::PadAxis::LeftX), sl::Input::padAxis(sl::PadAxis::LeftY)});
    const bool stickPushed = stick != lastStick_;
    lastStick_ = stick;
    if (sl::Time::frame() < keysFrom_) return;
    sl::FocusMove move = sl::pressedMove();
    if (move == sl::FocusMove::None && stickPushed) move = stick;
    const bool tap = sl::Input::keyDown(sl::Key::Enter) || sl::Input::padDown(sl::PadButton::A);
    if (phase_ == Phase::Assembling) {
        if (tap) tapSlot(pieceToPutBack());
        return;
    }
    if (!tap && move == sl::FocusMove::None) return;
    sl::GameObject* next = pieces_[done_].target;
    if (tap) {
        act(next, inside::StripInput::Tap);
        return;
    }
    const sl::Vec2 from = sl::Camera::main()->worldToScreen(next->transform().position()).xy();
    const sl::Vec2 to = from + sl::directionOf(move) * kKeyDrag;
    act(next, inputOf(gunPoint(to) - gunPoint(from)));
}

// Whether `art`, below `target`, belongs to another step still to come on the way up.
bool FieldStrip::ownedByAnother(sl::GameObject& art, const sl::GameObject& target) const {
    for (sl::GameObject* at = &art; at && at != &target;
         at = at->transform().parent() ? &at->transform().parent()->gameObject() : nullptr)
        for (int i = done_; i < static_cast<int>(pieces_.size()); ++i)
            if (pieces_[i].target == at) return true;
    return false;
}

// The part of a step still to come under a screen point: the one drawn on top, and of parts
// drawn at one level the smaller, as a finger aims at the small part lying on a large one.
sl::GameObject* FieldStrip::hitAt(sl::Vec2 screen) const {
    sl::Camera* camera = sl::Camera::main();
    sl::Vec3 point = frame_->inverseTransformPoint(camera->screenToWorld({screen.x, screen.y, 10}));
    sl::GameObject* best = nullptr;
    int bestOrder = 0;
    float bestArea = 0;
    for (int i = done_; i < static_cast<int>(pieces_.size()); ++i) {
        sl::GameObject* target = pieces_[i].target;
        if (!target || !target->activeInHierarchy()) continue;
        sl::Rect covered;
        int top = 0;
        bool any = false;
        for (sl::SpriteRenderer* r : shownArt(*target)) {
            // A part of its own step inside this one is that step's to hit.
            if (ownedByAnother(r->gameObject(), *target)) continue;
            sl::Rect b;
            if (!r->bounds(*frame_, b)) continue;
            covered = any ? covered.united(b) : b;
            top = any ? std::max(top, r->gameObject().order()) : r->gameObject().order();
            any = true;
        }
        if (!any || !covered.contains({point.x, point.y})) continue;
        if (!best || top > bestOrder || (top == bestOrder && area(covered) < bestArea)) {
            best = target;
            bestOrder = top;
            bestArea = area(covered);
        }
    }
    return best;
}

void FieldStrip::act(sl::GameObject* target, inside::StripInput input) {
    const int next = done_;
    int step = -1;
    for (int i = next; i < static_cast<int>(pieces_.size()) && step < 0; ++i)
        if (pieces_[i].target == target) step = i;
    if (step < 0) return;
    if (step != next) {
        refuse(text(order_->steps[next].whyKey()));
        return;
    }
    if (order_->steps[next].input != input) {
        refuse(text("strip wrong way"));
        return;
    }
    takeOff(next);
    done_ = next + 1;
    showInternals();
    layOutTray();
    if (done_ == static_cast<int>(pieces_.size()))
        finishStrip();
    else
        showNext();
}

void FieldStrip::takeOff(int index) {
    Piece& piece = pieces_[index];
    if (!piece.off) return;
    const sl::Sprite* shown = nullptr;
    if (!order_->steps[index].part.empty()) {
        shown = piece.off->getComponent<sl::SpriteRenderer>()->sprite();
    } else {
        float largest = -1;
        for (sl::SpriteRenderer* r : shownArt(*piece.off)) {
            r->setEnabled(false);
            piece.hidden.push_back(r);
            const sl::Vec2 size = r->sprite()->worldSize();
            if (size.x * size.y > largest) {
                largest = size.x * size.y;
                shown = r->sprite();
            }
        }
    }
    // An empty chamber or cylinder: the step is done and nothing is laid out.
    if (!shown) return;
    sound("part off");
    auto* art = piece.slot->transform().find("Art")->gameObject().getComponent<sl::Image>();
    art->setSprite(shown);
    const float fit = std::min(kArtWidth / shown->rect.width, kArtHeight / shown->rect.height);
    art->gameObject().getComponent<sl::RectTransform>()->sizeDelta = {shown->rect.width * fit,
                                                                      shown->rect.height * fit};
    piece.slot->transform().find("Name")->gameObject().getComponent<sl::Text>()->text = name(index);
    piece.slot->setActive(true);
}

void FieldStrip::putBack(int index) {
    Piece& piece = pieces_[index];
    for (sl::SpriteRenderer* r : piece.hidden) r->setEnabled(true);
    piece.hidden.clear();
    if (piece.slot) piece.slot->setActive(false);
}

// The laid-out parts side by side along the foot of the screen, in the order they came off.
void FieldStrip::layOutTray() {
    std::vector<sl::RectTransform*> shown;
    for (const Piece& piece : pieces_)
        if (piece.slot && piece.slot->activeSelf())
            shown.push_back(piece.slot->getComponent<sl::RectTransform>());
    const float first = -(static_cast<float>(shown.size()) - 1) * (kSlotWidth + 10) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->anchoredPosition = {first + static_cast<float>(i) * (kSlotWidth + 10), 0};
}

// Only the internal part the strip has reached shows: the ones deeper in are still covered.
void FieldStrip::showInternals() {
    for (int i = 0; i < static_cast<int>(pieces_.size()); ++i)
        if (!order_->steps[i].part.empty())
            pieces_[i].target->setActive(phase_ != Phase::Off && i == done_);
}

int FieldStrip::pieceToPutBack() const {
    for (int i = done_ - 1; i >= 0; --i)
        if (pieces_[i].slot && pieces_[i].slot->activeSelf()) return i;
    return -1;
}

void FieldStrip::tapSlot(int index) {
    if (phase_ != Phase::Assembling) {
        refuse(text("strip first off"));
        return;
    }
    const int expected = pieceToPutBack();
    if (index != expected) {
        refuse(text("strip back first"));
        return;
    }
    putBack(index);
    sound("part on");
    done_ = index;
    showInternals();
    layOutTray();
    if (pieceToPutBack() < 0)
        finishAssembly();
    else
        showNext();
}

void FieldStrip::finishStrip() {
    setTimes(lastStrip_, stripBestKey(sl::SceneManager::activeSceneName()),
             static_cast<float>(sl::Time::realTime() - startedAt_));
    phase_ = Phase::Assembling;
    startedAt_ = sl::Time::realTime();
    if (pieceToPutBack() < 0)
        finishAssembly();
    else
        showNext();
}

void FieldStrip::finishAssembly() {
    setTimes(lastAssembly_, assemblyBestKey(sl::SceneManager::activeSceneName()),
             static_cast<float>(sl::Time::realTime() - startedAt_));
    leave();
    result_->text = text("strip stripped") + " " + seconds(lastStrip_) + "   " +
                    text("strip assembled") + " " + seconds(lastAssembly_);
}

void FieldStrip::setTimes(float& last, const std::string& key, float taken) {
    last = taken;
    const float best = prefs().getFloat(key, -1);
    if (best >= 0 && best <= taken) return;
    // Written through now: a best time is worth the write, and a crash a moment later keeps it.
    prefs().setFloat(key, taken);
    prefs().flush();
}

void FieldStrip::sound(const std::string& clip) {
    sl::Engine::current().audio().play(gameObject().path(), clip, 1, 1);
}

void FieldStrip::refuse(const std::string& reason) {
    const int next = phase_ == Phase::Assembling ? pieceToPutBack() : done_;
    line_->text = reason + " " + hint(next);
}

void FieldStrip::showNext() {
    const int next = phase_ == Phase::Assembling ? pieceToPutBack() : done_;
    std::string line = hint(next);
    if (phase_ == Phase::Assembling)
        line = text("strip stripped") + " " + seconds(lastStrip_) + ". " + line;
    line_->text = line;
}

std::string FieldStrip::hint(int index) const {
    if (index < 0) return "";
    if (phase_ == Phase::Assembling) return text("strip next back") + " " + name(index);
    return text("strip next") + " " + name(index) + " - " +
           text("strip input " + inside::inputName(order_->steps[index].input));
}

std::string FieldStrip::name(int index) const {
    return text(order_->steps[index].nameKey());
}

std::string FieldStrip::seconds(float s) const {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f s", static_cast<double>(s));
    return shown;
}

void FieldStrip::onAfterFrame() {
    if (inert()) return;
    shownPhase_ = static_cast<int>(phase_);
    shownDone_ = done_;
    // The way in shows on the gun screen alone: not over the builder, the options menu or the
    // strip itself.
    BuildController* build = BuildController::instance;
    const bool covered =
        phase_ != Phase::Off ||
        (build && (build->isBuilding || build->isItemsShowing || build->isItemsExtraShowing)) ||
        (MenuScript::instance && MenuScript::instance->isOn);
    if (buttons_->activeSelf() == covered) buttons_->setActive(!covered);
    if (phase_ == Phase::Off) return;
    const float running = static_cast<float>(sl::Time::realTime() - startedAt_);
    timer_->text = text(phase_ == Phase::Stripping ? "strip timer strip" : "strip timer assembly") +
                   " " + seconds(running);
}
