#include "menus/UiSound.h"

#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"

namespace ui_sound {
namespace {

// Half the level of a gun's sounds: a tap over a burst stays a tap.
constexpr float kVolume = 0.5f;

const char* clip(Cue cue) {
    switch (cue) {
        case Cue::Open:
            return "ui open";
        case Cue::Close:
            return "ui close";
        case Cue::Equip:
            return "ui equip";
        case Cue::Unlock:
            return "ui unlock";
        case Cue::Reward:
            return "ui reward";
        case Cue::Locked:
            return "ui locked";
        case Cue::Gold:
            return "ui gold";
    }
    return "ui tap";
}

}  // namespace

void play(Cue cue) {
    sl::Engine::current().audio().play("ui", clip(cue), kVolume, 1);
}

}  // namespace ui_sound
