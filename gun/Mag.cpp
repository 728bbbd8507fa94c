/*
 * Forwards each named op to the scene's Reload through its static instance. While that pointer is
 * null, before Reload's setup succeeds or after its destruction, a call does nothing.
 */
#include "gun/Mag.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "gun/Reload.h"

SL_COMPONENT(Mag);

void Mag::describe(sl::Fields& f) {
    f.op("CheckForCount", [this] { CheckForCount(); });
    f.op("PlaySoundOut", [this] { PlaySoundOut(); });
    f.op("PlaySoundIn", [this] { PlaySoundIn(); });
}

void Mag::CheckForCount() {
    if (Reload::instance) Reload::instance->CheckForCount();
}

void Mag::PlaySoundOut() {
    if (Reload::instance) Reload::instance->PlaySoundOut();
}

void Mag::PlaySoundIn() {
    if (Reload::instance) Reload::instance->PlaySoundIn();
}
