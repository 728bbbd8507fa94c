#pragma once
// A clip as the bytes of a WAV file: 16-bit mono PCM at the clip's rate, for listening to the
// game's sounds outside the game.
#include <string>

#include "engine/audio/Synth.h"

namespace sl {

std::string wavBytes(const ClipData& clip);

}  // namespace sl
