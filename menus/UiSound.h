#pragma once
// The interface's own sounds: short and quiet, well under the gun's, through the engine's audio
// like every sound, so the sound switch mutes them with the rest.
namespace ui_sound {

enum class Cue { Open, Close, Equip, Unlock, Reward, Locked, Gold };

void play(Cue cue);

}  // namespace ui_sound
