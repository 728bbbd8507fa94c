#pragma once
// The game's sounds, made by code: every clip is built from a few layers (noise bursts through
// band filters, damped resonances for metal, sine glides for the low thump, filtered scrapes)
// with fixed seeds, so a clip is the same on every run and every machine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The names of every clip synthesizeClip knows: plain clips ("fire") and the voices of a clip
// for one gun or one kind of action ("fire/ak47", "rep pull/bolt").
const std::vector<std::string>& synthesizedClipNames();

// The name of `clip` in `voice`; the plain clip for no voice.
std::string voicedClip(std::string_view clip, std::string_view voice);

// The clip of that name (case-sensitive), or nothing for an unknown name. A sample rate outside
// kMinSampleRate..kMaxSampleRate is refused with an error line.
std::optional<ClipData> synthesizeClip(std::string_view name, int sampleRate = 48000);

}  // namespace sl
