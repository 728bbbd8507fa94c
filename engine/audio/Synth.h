#pragma once
// Sounds made by code: a clip is the sum of the layers its recipe lists (noise bursts through
// band filters, short resonances for hard parts, sine glides for the low thump, filtered
// scrapes), each with a fixed seed, so a clip is the same on every run and every machine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace sl {

struct ClipData {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;  // mono, in [-1, 1]

    float duration() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate)
                              : 0.0f;
    }
};

// The sample rates clips can be made at. Below 16 kHz the highest resonances fold back into
// false tones: such clips are good for their length, not for listening.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 192000;

// The name of `clip` in `voice` ("rep pull" in "bolt" is "rep pull/bolt"); the plain clip for no
// voice.
std::string voicedClip(std::string_view clip, std::string_view voice);

// The clip `recipe` makes, called `name`. A sample rate outside kMinSampleRate..kMaxSampleRate
// is refused with an error line.
std::optional<ClipData> synthesize(const SoundRecipe& recipe, std::string_view name,
                                   int sampleRate = 48000);

}  // namespace sl
