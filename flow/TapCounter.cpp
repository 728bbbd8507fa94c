/*
 * Turns a press that lands on this object into one count and one sound; presses that miss it
 * change nothing.
 */
#include "flow/TapCounter.h"

#include "engine/audio/SoundSource.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"

SL_COMPONENT(TapCounter);

void TapCounter::describe(sl::Fields& f) {
    f.field("taps", taps);
}

void TapCounter::onSetup() {
    sound_ =
        require(gameObject().getComponent<sl::SoundSource>(), "a SoundSource on the same object");
}

void TapCounter::onFrame() {
    if (!sl::Input::pointerDown()) return;
    auto hit = sl::Physics::raycastFromScreen(sl::Input::pointerPosition(), 100);
    // The ray may hit another object first, so the hit must be this very object.
    if (!hit || hit->object != &gameObject()) return;
    ++taps;
    sound_->playOneShot(1);
}
