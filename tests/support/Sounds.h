#pragma once
// The sound book of the real content, read once for the tests that make or mix its clips.
#include "engine/audio/SoundBook.h"

namespace sl::test {

const SoundBook& contentSounds();

}  // namespace sl::test
