/*
 * Draws a gun's internal parts over its faded outer parts and names the one that is tapped.
 * onSetup picks the data by scene name, the first opening builds the sprites, and after each frame
 * every part is placed again from the slider's travel, the round count and the hammer state.
 * Nothing is simulated separately: Shot and Repertir are only read, so the drawing follows the
 * gun. slider_ is set last among the required lookups and stands for a finished setup.
 */
#include "inside/Cutaway.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gun/GunInputGate.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"

SL_COMPONENT(Cutaway);

namespace {
constexpr float kDegreesPerRadian = 57.2957795f;
constexpr float kLabelRise = 70;  // canvas units from the tapped point up to the label
// A spring drawn shorter than this share of its length would read as a block, not a spring.
constexpr float kShortestSpring = 0.15f;
const sl::Color kButtonOn{1.0f, 0.85f, 0.3f, 1};
const sl::Color kButtonOff{1, 1, 1, 1};

// A spring lies along the axis whose end its pin is on.
bool alongX(const inside::InternalPart& part) {
    return part.pivot.x == 0 || part.pivot.x == 1;
}

sl::Vec2 turned(sl::Vec2 v, float degrees) {
    const float r = degrees / kDegreesPerRadian;
    // A counterclockwise turn: {1, 0} turned by 90 degrees gives {0, 1}.
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}
}  // namespace

void Cutaway::describe(sl::Fields& f) {
    f.field("seeThrough", seeThrough);
    f.field("partName", partName);
    f.field("buttonText", buttonText);
    f.field("button", button);
    f.field("mirrorOf", mirrorOf);
    f.field("on", on);
    f.field("named", named);
    f.op("Toggle", [this] { Toggle(); });
}

void Cutaway::onCreate() {
    instance = this;
}

void Cutaway::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Cutaway::onSetup() {
    const std::string scene = sl::SceneManager::activeSceneName();
    const inside::GunInside* gun = inside::of(scene);
    root_ = sl::GameObject::find(scene + " parts");
    shot_ = Shot::instance;
    action_ = Repertir::instance;
    if (!require(gun, "the internals of " + scene) || !require(root_, scene + " parts") ||
        !require(shot_, "the gun's Shot") || !require(action_, "the gun's Repertir"))
        return;
    gun_ = *gun;
    sl::GameObject* slider = sl::GameObject::findWithTag("slider");
    if (require(slider, "the gun's slider")) slider_ = &slider->transform();
    if (sl::GameObject* click = sl::GameObject::find("sounds/no ammo"))
        dryClick_ = click->getComponent<sl::SoundSource>();
    if (partName) partName->gameObject().setActive(false);
    // Starts past the clips already played, so a shot from before setup does not drop the hammer.
    if (auto* clips = root_->getComponent<sl::ClipPlayer>()) clipsSeen_ = clips->history().size();
}

void Cutaway::Toggle() {
    setOn(!on);
}

void Cutaway::setOn(bool show) {
    if (!slider_) return;                // set up only when the gun is whole
    if (show && GunHold::any()) return;  // a screen above the gun (its strip) owns the view
    if (show && !built_) build();
    on = show;
    for (Shown& s : shown_) s.object->setActive(show);
    for (Cut& c : cut_) {
        // Opening takes the current alpha as the part's full opacity, so the view must be closed
        // before it is opened. With alpha 1 and seeThrough 0.25 the part fades to 0.25, and
        // closing puts 1 back.
        if (show) c.opacity = c.renderer->color.a;
        c.renderer->color.a = show ? c.opacity * seeThrough : c.opacity;
    }
    if (buttonText) buttonText->color = show ? kButtonOn : kButtonOff;
    if (!show) name(nullptr, {});
    // Places the parts at once; otherwise they could be drawn where they were last left, or
    // unplaced after the first build.
    if (show) onAfterFrame();
}

void Cutaway::build() {
    // Set before the loops, so a part that cannot be found is reported once and not at every
    // opening.
    built_ = true;
    const std::string scene = sl::SceneManager::activeSceneName();
    for (const inside::InternalPart& part : gun_.parts) {
        sl::Transform* outer = root_->transform().find(part.on);
        if (!outer) {
            sl::Log::error(scene + ": Cutaway: the part \"" + part.part + "\" rides on \"" +
                           part.on + "\", which " + scene + " parts does not have");
            continue;
        }
        Shown s;
        // Points into gun_.parts, so gun_ must not be reassigned or its parts resized once the
        // view is built.
        s.part = &part;
        s.outer = &outer->gameObject();
        s.outerRenderer = s.outer->getComponent<sl::SpriteRenderer>();
        // The sprite hangs under this component's object, not under the outer part, so place() has
        // to carry over the outer part's position, turn and scale itself.
        s.object = &gameObject().scene()->createObject(part.part, &transform());
        s.object->setOrder(part.order);
        s.renderer = &s.object->addComponent<sl::SpriteRenderer>();
        s.renderer->spritePath = part.sprite(gun_.gun);
        s.renderer->setSprite(sl::Resources::sprite(s.renderer->spritePath));
        shown_.push_back(s);
    }
    for (const std::string& path : gun_.cut) {
        sl::Transform* outer = root_->transform().find(path);
        auto* renderer = outer ? outer->gameObject().getComponent<sl::SpriteRenderer>() : nullptr;
        if (!renderer) {
            sl::Log::error(scene + ": Cutaway: \"" + path + "\" is no drawn part of " + scene +
                           " parts");
            continue;
        }
        cut_.push_back({renderer, renderer->color.a});
    }
}

void Cutaway::onFrame() {
    const bool blocked = gunInputBlocked();
    if (button && button->activeSelf() == blocked) button->setActive(!blocked);
    if (auto* canvas = button ? button->getComponentInParent<sl::Canvas>() : nullptr;
        canvas && mirrorOf)
        canvas->mirrored = mirrorOf->mirrored;
    if (!on || !sl::Input::pointerDown() || blocked) return;
    sl::Camera* camera = sl::Camera::main();
    if (!camera) return;
    const sl::Vec2 screen = sl::Input::pointerPosition();
    const sl::Vec2 world = camera->screenToWorld({screen.x, screen.y, 10}).xy();
    // A press on the gun's own controls (trigger, slide, magazine) works them and leaves the
    // label; one on nothing clears it.
    const inside::InternalPart* part = partAt(world);
    if (part || !sl::Physics::raycastFromScreen(screen, 1000)) name(part, world);
}

void Cutaway::onAfterFrame() {
    // The hammer is followed while the view is closed too, so it opens on the hammer as it is.
    if (!slider_) return;
    watchHammer();
    if (!on) return;
    for (Shown& s : shown_) place(s);
    // A finish chosen while the view is on paints its part opaque again.
    for (Cut& c : cut_)
        if (c.renderer->color.a > c.opacity * seeThrough) {
            // An alpha above the faded value means something repainted the part. With opacity 0.8
            // and seeThrough 0.5 the faded value is 0.4; a repaint to 1 makes the opacity 1 and
            // fades the part to 0.5.
            c.opacity = c.renderer->color.a;
            c.renderer->color.a = c.opacity * seeThrough;
        }
}

float Cutaway::travel() const {
    // The slider opens towards lower x, so travel is positive behind the rest position and 0 at or
    // ahead of it.
    return std::max(0.0f, action_->RepOffSetX - slider_->localPosition().x);
}

float Cutaway::emptied() const {
    // The chambered round is not in the magazine. With Count 30, 16 rounds left and one chambered,
    // 15 remain and the result is 0.5; the clamp covers an extra round and an empty gun.
    const int inMagazine = shot_->countt - (shot_->readyToFire ? 1 : 0);
    const int capacity = std::max(1, shot_->Count);
    return 1 - std::clamp(static_cast<float>(inMagazine) / capacity, 0.0f, 1.0f);
}

void Cutaway::watchHammer() {
    // Each shot plays the gun's fire clip: the hammer falls, and the carrier's recoil stroke
    // cocks it again. A pull on an empty gun off safe lets it fall too: the empty click.
    if (auto* clips = root_->getComponent<sl::ClipPlayer>()) {
        const auto& played = clips->history();
        const std::string fireClip = shot_->sceneName + " fire";
        // Checks only the clips added since the last frame: with clipsSeen_ 4 and six played,
        // entries 4 and 5.
        for (std::size_t i = clipsSeen_; i < played.size(); ++i)
            if (played[i] == fireClip) hammerDown_ = true;
        clipsSeen_ = played.size();
    }
    const bool clicking = dryClick_ && dryClick_->isPlaying();
    // Only the start of the click counts. The sound lasts several frames, and without wasClicking_
    // it would drop a hammer that was cocked again meanwhile.
    if (clicking && !wasClicking_ && shot_->modeOfFire != 1) hammerDown_ = true;
    wasClicking_ = clicking;
    // Tested last, so a carrier far enough back cocks the hammer even if a shot was seen in the
    // same frame.
    if (carrierPush() >= 1) hammerDown_ = false;
}

float Cutaway::carrierPush() const {
    const float limit = std::max(0.01f, action_->horizontalLimitSet);
    // Reaches 1 at half the slider's limit: with a limit of 2, a travel of 0.5 gives 0.5 and
    // anything from 1 up gives 1. The 0.01 floor keeps the division away from zero.
    return std::clamp(travel() / (0.5f * limit), 0.0f, 1.0f);
}

void Cutaway::place(Shown& s) {
    const inside::InternalPart& part = *s.part;
    const sl::Sprite* sprite = s.renderer->sprite();
    if (!sprite) return;
    const sl::Vec2 size = sprite->worldSize();
    const float back = travel();
    sl::Vec2 pin = part.at, scale{1, 1};
    float angle = 0;
    bool visible = s.outer->activeInHierarchy();
    switch (part.follows) {
        case inside::Follows::Slider:
            // Moves the part forward against its outer part by the travel, up to lag: with lag
            // 0.2, a travel of 0.1 shifts it 0.1 and a travel of 0.5 shifts it 0.2. On a part
            // carried by the slider this means it stays put first and is then taken along.
            if (part.lag > 0) pin.x += std::min(back, part.lag);
            // The turn is shown by flattening the height: at half of lag, a turn of 60 degrees
            // gives cos 30, about 0.87. It divides by lag, so a part with a turn needs a positive
            // lag.
            if (part.turn > 0)
                scale.y =
                    std::cos(part.turn * std::min(back, part.lag) / part.lag / kDegreesPerRadian);
            // Only travel beyond stroke is cancelled: with stroke 0.5 and travel 0.8 the pin
            // shifts 0.3.
            if (part.stroke > 0) pin.x += std::max(0.0f, back - part.stroke);
            if (part.compresses) scale.x = std::max(kShortestSpring, (size.x - back) / size.x);
            break;
        case inside::Follows::Magazine: {
            const float gone = emptied();
            if (part.compresses && alongX(part)) {  // a tube's spring
                // A full magazine squeezes the spring by the whole rise and an empty one lets it
                // out: with length 4 and rise 2, the scale goes from 0.5 through 0.75 at half
                // empty to 1.
                scale.x = std::max(kShortestSpring, (size.x - part.rise * (1 - gone)) / size.x);
            } else if (part.compresses) {
                scale.y = std::max(kShortestSpring, (size.y - part.rise * (1 - gone)) / size.y);
            } else if (part.rise > 0) {
                pin.y += part.rise * gone;
            } else {
                visible = visible && gone < 1;  // the rounds themselves
            }
            break;
        }
        case inside::Follows::Chamber:
            visible = visible && s.outerRenderer && s.outerRenderer->enabled();
            break;
        case inside::Follows::Hammer:
        case inside::Follows::Trigger:
            break;
    }
    if (part.cockedByCarrier) {
        // The carrier's push and the cocked rest compete, and the larger angle wins. With
        // carriedAngle 50 and heldAngle 40, a cocked hammer rests at 40 and is pushed to 50, while
        // a fallen one rests at 0.
        angle = part.carriedAngle * carrierPush();
        if (!hammerDown_) angle = std::max(angle, part.heldAngle);
    }
    s.object->setActive(visible);
    if (!visible) return;
    // The offset from pin to sprite centre shrinks with the scale, so a compressed spring keeps
    // its pinned end in place. A pivot of {0, 0.5} on a width of 2 at scale 0.5 puts the centre
    // 0.5 from the pin.
    const sl::Vec2 fromPin{(0.5f - part.pivot.x) * size.x * scale.x,
                           (0.5f - part.pivot.y) * size.y * scale.y};
    const sl::Vec2 centre = pin + turned(fromPin, angle);
    sl::Transform& outer = s.outer->transform();
    sl::Transform& t = s.object->transform();
    t.setPosition(outer.transformPoint({centre.x, centre.y, 0}));
    // The outer part's turn as drawn, read off its up axis: a gun mirrored to face left turns
    // its parts, and this one's own angle, the other way round.
    const sl::Vec3 up = outer.transformPoint({0, 1, 0}) - outer.transformPoint({0, 0, 0});
    const float drawnTurn = std::atan2(-up.x, up.y) * kDegreesPerRadian;
    const sl::Vec3 lossy = outer.lossyScale();
    // One negative axis is a mirror image; two together are a half turn and keep the direction of
    // angles.
    const bool mirrored = (lossy.x < 0) != (lossy.y < 0);
    t.setRotation(sl::Quat::euler(0, 0, drawnTurn + (mirrored ? -angle : angle)));
    // Uses the outer part's world scale as a local scale, which relies on this component's own
    // object being unscaled.
    t.setLocalScale({lossy.x * scale.x, lossy.y * scale.y, 1});
}

const inside::InternalPart* Cutaway::partAt(sl::Vec2 world) const {
    const Shown* best = nullptr;
    for (const Shown& s : shown_) {
        if (!s.object->activeInHierarchy() || !s.renderer->sprite()) continue;
        const sl::Vec2 size = s.renderer->sprite()->worldSize();
        const sl::Vec3 local = s.object->transform().inverseTransformPoint({world.x, world.y, 0});
        const bool inside = std::abs(local.x) <= size.x / 2 && std::abs(local.y) <= size.y / 2;
        // The highest order wins, and on a tie the part built later. The test is the sprite's
        // whole rectangle in its own turned and scaled space, transparent corners included.
        if (inside && (!best || s.object->order() >= best->object->order())) best = &s;
    }
    return best ? best->part : nullptr;
}

void Cutaway::name(const inside::InternalPart* part, sl::Vec2 world) {
    named = part ? part->part : std::string();
    if (!partName) return;
    partName->gameObject().setActive(part != nullptr);
    if (!part) return;
    partName->text = part->nameKey();
    auto* rect = partName->gameObject().getComponent<sl::RectTransform>();
    auto* canvas = partName->gameObject().getComponentInParent<sl::Canvas>();
    sl::Camera* camera = sl::Camera::main();
    if (!rect || !canvas || !camera) return;
    const sl::Vec2 at = canvas->screenToCanvas(camera->worldToScreen({world.x, world.y, 0}).xy());
    const sl::Rect whole = canvas->canvasRect();
    // Measured from the canvas's left edge: with whole.x -400, width 800 and at.x -100, x is 300,
    // or 500 on a mirrored canvas. The anchors below are put in the lower left corner to match.
    float x = at.x - whole.x;
    if (canvas->mirrored) x = whole.width - x;  // the mirror puts it back over the point
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {x, at.y - whole.y + kLabelRise};
}
