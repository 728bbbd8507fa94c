/*
 * Plays clips in a fixed set of voice slots and sums them into the output buffer. play() checks a
 * request, gets a shared clip and fills a slot; render() moves each voice along and frees its slot
 * at the clip's end or when a stop fade runs out. renderedFrames_ is the common clock: play() sets
 * start frames against it and render() advances it. Voices and clip cache have separate mutexes,
 * so making a clip in clip() does not hold up render().
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace sl {
namespace {

constexpr int kDefaultRate = 48000;

// Identity below the knee, so quiet mixes pass untouched; above it a tanh curve bends the level
// towards 1 without the hard edge of clipping.
float limit(float x) {
    // The curve meets the straight part at the knee with the same slope, so there is no kink. An
    // input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
    constexpr float knee = Mixer::kLimiterKnee;
    float a = std::fabs(x);
    if (a <= knee) return x;
    return std::copysign(knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee)), x);
}

void refuse(const ClipData& clip, const std::string& why) {
    Log::error("sound \"" + clip.name + "\" not played: " + why);
}

}  // namespace

Mixer::Mixer(const SoundBook& sounds, int sampleRate)
    : sounds_(sounds),
      sampleRate_(sampleRate >= kMinSampleRate && sampleRate <= kMaxSampleRate ? sampleRate
                                                                               : kDefaultRate) {
    if (sampleRate_ != sampleRate)
        Log::error("mixer: sample rate " + std::to_string(sampleRate) +
                   " Hz is not usable, using " + std::to_string(kDefaultRate));
}

int Mixer::play(const ClipData& clip, float volume, float pitch, double delaySeconds) {
    // All refusals come before a slot is taken, so a bad request never displaces a sounding voice.
    if (clip.samples.empty()) {
        refuse(clip, "the clip is empty");
        return -1;
    }
    if (clip.sampleRate <= 0) {
        refuse(clip, "its sample rate " + std::to_string(clip.sampleRate) + " is not positive");
        return -1;
    }
    if (!std::isfinite(pitch) || pitch <= 0) {
        refuse(clip, "pitch " + std::to_string(pitch) + " is not a positive number");
        return -1;
    }
    if (!std::isfinite(volume) || volume < 0) {
        refuse(clip, "volume " + std::to_string(volume) + " is not a number of zero or more");
        return -1;
    }
    if (std::isinf(delaySeconds)) {
        refuse(clip, "the delay is infinite");
        return -1;
    }
    double delay = delaySeconds > 0 ? delaySeconds : 0;  // also turns NaN into no delay

    std::shared_ptr<const ClipData> shared;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = cache_.find(clip.name);
        // Compared by address, not just by name: a caller's own clip that shares a cached name is
        // still copied and played as given.
        if (it != cache_.end() && it->second.get() == &clip) shared = it->second;
    }
    if (!shared) {
        if (!std::all_of(clip.samples.begin(), clip.samples.end(),
                         [](float s) { return std::isfinite(s); })) {
            refuse(clip, "it holds samples that are not numbers");
            return -1;
        }
        shared = std::make_shared<const ClipData>(clip);
    }

    // The clip a reused slot held is released after the lock, away from the audio thread.
    std::shared_ptr<const ClipData> previous;
    int id;
    {
        std::lock_guard lock(mutex_);
        Voice& v = freeSlot();
        previous = std::move(v.clip);
        id = nextId_++;
        // The step joins pitch and rate conversion: a 24000 Hz clip at pitch 2 in a 48000 Hz mixer
        // advances 1 sample per frame, at pitch 1 half a sample.
        v = Voice{std::move(shared),
                  id,
                  true,
                  0,
                  renderedFrames_ + std::llround(delay * sampleRate_),
                  0.0,
                  static_cast<double>(pitch) * clip.sampleRate / sampleRate_,
                  volume};
    }
    return id;
}

Mixer::Voice& Mixer::freeSlot() {
    // The caller must hold mutex_. Voices that are fading or waiting for their delay count as
    // busy; with no slot free, the lowest id is the earliest play().
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    if (it != voices_.end()) return *it;
    return *std::min_element(voices_.begin(), voices_.end(),
                             [](const Voice& a, const Voice& b) { return a.id < b.id; });
}

void Mixer::stop(int voice) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        // sounding() is false for a voice already fading, so a second stop() does not start its
        // fade again.
        if (v.id != voice || !sounding(v)) continue;
        if (v.startFrame >= renderedFrames_)
            v.active = false;  // still waiting for its delay: nothing to fade
        else
            v.fadeLeft = kStopFadeFrames;
    }
}

bool Mixer::isPlaying(int voice) const {
    std::lock_guard lock(mutex_);
    // False as soon as stop() is called, though the fade may still be heard.
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice && sounding(v); });
}

void Mixer::setMasterVolume(float volume) {
    // std::clamp would let NaN through, and it would then spoil every output sample. Infinities
    // are clamped like other values.
    if (std::isnan(volume)) {
        Log::error("mixer: master volume that is not a number ignored");
        return;
    }
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

const ClipData* Mixer::clip(std::string_view name) {
    std::lock_guard lock(cacheMutex_);
    auto it = cache_.find(name);
    // Entries are not removed or replaced, so the pointer stays valid as long as the mixer.
    if (it != cache_.end()) return it->second.get();
    std::optional<ClipData> made = sounds_.make(name, sampleRate_);
    // A failed name is not cached, so each further request tries again and logs again.
    if (!made) {
        Log::error("no sound clip named \"" + std::string(name) + "\"");
        return nullptr;
    }
    auto shared = std::make_shared<const ClipData>(std::move(*made));
    return cache_.emplace(std::string(name), std::move(shared)).first->second.get();
}

void Mixer::render(float* interleavedStereo, int frames) {
    if (interleavedStereo == nullptr || frames <= 0) return;
    float* out = interleavedStereo;
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);

    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // Where in this buffer the voice begins; negative once it has started. A delay of 480
        // frames with buffers of 256 skips the first buffer (480 >= 256) and begins at frame 224
        // of the second.
        std::int64_t offset = v.startFrame - renderedFrames_;
        if (offset >= frames) continue;
        const std::vector<float>& s = v.clip->samples;
        for (auto i = static_cast<int>(std::max<std::int64_t>(offset, 0)); i < frames; ++i) {
            // Linear interpolation; past the last sample the clip is silence.
            auto index = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(index));
            float next = index + 1 < s.size() ? s[index + 1] : 0.0f;
            float gain = v.gain;
            // The first faded frame has factor 96/96 and the last 1/96, after which the voice
            // ends.
            if (v.fadeLeft > 0) gain *= static_cast<float>(v.fadeLeft) / kStopFadeFrames;
            float x = gain * (s[index] + frac * (next - s[index]));
            out[2 * i] += x;
            out[2 * i + 1] += x;
            v.position += v.step;
            // Checked after each step, so s[index] above stays in range on the next pass.
            if (v.position >= static_cast<double>(s.size()) ||
                (v.fadeLeft > 0 && --v.fadeLeft == 0)) {
                v.active = false;
                v.fadeLeft = 0;
                break;
            }
        }
    }
    // The master volume comes before the limiter, so turning it down also takes a loud mix out of
    // the curve.
    for (std::ptrdiff_t i = 0; i < 2 * static_cast<std::ptrdiff_t>(frames); ++i)
        out[i] = limit(out[i] * masterVolume_);
    // Advances even when no voice sounds, since the delays are counted on it.
    renderedFrames_ += frames;
}

}  // namespace sl
