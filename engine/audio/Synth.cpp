#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/Biquad.h"
#include "engine/core/Log.h"

namespace sl {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// White noise from xorshift32: the same sequence everywhere, which the standard distributions do
// not promise. The sequence runs at 48 kHz whatever the clip's rate, sampled at each output
// sample's time, so a short burst holds the same noise at every rate. Below 48 kHz the samples
// skipped fold their energy into the narrower band: the level falls with the rate so that the
// noise per hertz stays the same.
class Noise {
  public:
    Noise(std::uint32_t seed, int rate)
        : state_(seed != 0 ? seed : 1),
          step_(48000.0 / static_cast<double>(rate)),
          scale_(std::sqrt(std::min(1.0f, static_cast<float>(rate) / 48000.0f))) {}
    float next() {
        position_ += step_;
        while (static_cast<double>(drawn_) < position_) {
            state_ ^= state_ << 13;
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            ++drawn_;
        }
        return scale_ * (static_cast<float>(state_) / 2147483648.0f - 1.0f);
    }

  private:
    std::uint32_t state_;
    double step_;
    float scale_;
    double position_ = 0;
    std::int64_t drawn_ = 0;
};

// Linear rise over `attack` seconds, then an exponential fall with time constant `decay`.
struct Envelope {
    float attack;
    float decay;
    float at(float t) const {
        if (t < attack) return t / attack;
        return std::exp(-(t - attack) / decay);
    }
};

float onePoleCoefficient(int rate, float cutoff) {
    return 1.0f - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
}

// Two high-pass and two low-pass one-pole stages: a soft band that keeps noise natural.
class Band {
  public:
    Band(int rate, float low, float high)
        : lowA_(onePoleCoefficient(rate, low)), highA_(onePoleCoefficient(rate, high)) {}
    float operator()(float x) {
        hp1_ += lowA_ * (x - hp1_);
        x -= hp1_;
        hp2_ += lowA_ * (x - hp2_);
        x -= hp2_;
        lp1_ += highA_ * (x - lp1_);
        lp2_ += highA_ * (lp1_ - lp2_);
        return lp2_;
    }

  private:
    float lowA_, highA_;
    float hp1_ = 0, hp2_ = 0, lp1_ = 0, lp2_ = 0;
};

// A band-pass whose centre may move every sample: the ringing of a struck or scraped part.
class Resonator {
  public:
    Resonator(int rate, float q) : rate_(static_cast<float>(rate)), q_(q) {}
    float operator()(float x, float centre) {
        filter_.retune(BiquadCoefficients<float>::bandPass(rate_, centre, q_));
        return filter_(x);
    }

  private:
    float rate_, q_;
    Biquad<float> filter_;
};

// The clip under construction; layers add into it.
class Track {
  public:
    // `pitch` scales every frequency of the layers and `pace` every time and length: one
    // recipe then voices a heavier or lighter part of the same kind.
    Track(int rate, float seconds, float pitch, float pace)
        : pitch(pitch),
          pace(pace),
          rate_(rate),
          samples_(static_cast<std::size_t>(std::lround(seconds * pace * rate)), 0.0f) {}

    const float pitch;
    const float pace;
    int rate() const { return rate_; }

    // Adds f(t) for t from 0 over `length` seconds, starting `start` seconds into the clip. The
    // last few milliseconds fade out so a layer cut short by its length or the clip end never
    // clicks.
    template <class F>
    void add(float start, float length, F&& f) {
        start *= pace;
        length *= pace;
        auto first = static_cast<std::size_t>(std::lround(start * rate_));
        auto last = std::min(samples_.size(),
                             static_cast<std::size_t>(std::lround((start + length) * rate_)));
        float fade = 0.004f * rate_;
        for (std::size_t i = first; i < last; ++i) {
            float t = static_cast<float>(i - first) / rate_;
            float gain = std::min(1.0f, static_cast<float>(last - i) / fade);
            samples_[i] += gain * f(t);
        }
    }

    // Takes out the offset the layers left (a thump's glide seldom ends on a whole cycle), then
    // scales the loudest sample to `peak`. A `drive` above 0 first compresses the clip the way
    // a blast overdrives the ear: its body comes up against its first spike.
    ClipData finish(std::string_view name, float peak, float drive) {
        if (!samples_.empty()) {
            double sum = 0;
            for (float s : samples_) sum += s;
            const auto mean = static_cast<float>(sum / static_cast<double>(samples_.size()));
            const float fade = 0.004f * rate_;
            for (std::size_t i = 0; i < samples_.size(); ++i) {
                // Faded in and out with the clip, so its ends still start and stop at rest.
                float edge =
                    std::min(static_cast<float>(i), static_cast<float>(samples_.size() - i));
                samples_[i] -= mean * std::min(1.0f, edge / fade);
            }
        }
        // A quarter of a millisecond of fade-in: the sharpest onset still starts from rest.
        const auto rise = std::min(samples_.size(), static_cast<std::size_t>(0.00025f * rate_) + 1);
        for (std::size_t i = 0; i < rise; ++i)
            samples_[i] *= static_cast<float>(i) / static_cast<float>(rise);
        if (drive > 0) {
            float loudest = this->loudest();
            if (loudest > 0)
                for (float& s : samples_) s = std::tanh(drive * s / loudest);
        }
        float loudest = this->loudest();
        if (loudest > 0)
            for (float& s : samples_) s *= peak / loudest;
        return ClipData{std::string(name), rate_, std::move(samples_)};
    }

  private:
    float loudest() const {
        float most = 0;
        for (float s : samples_) most = std::max(most, std::fabs(s));
        return most;
    }

    int rate_;
    std::vector<float> samples_;
};

Envelope envelopeOf(const SoundLayer& l) {
    return {std::max(l.attack, 1e-5f), l.decay};
}

void noise(Track& track, const SoundLayer& l) {
    Noise source(l.seed, track.rate());
    Band band(track.rate(), l.low * track.pitch, l.high * track.pitch);
    Envelope env = envelopeOf(l);
    track.add(l.at, l.length, [&](float t) { return l.gain * env.at(t) * band(source.next()); });
}

// A pulse a fraction of a millisecond long strikes the resonance; a part's clack is a few of
// these at unrelated frequencies over a tick of noise. The resonance dies away in about
// q / (pi * freq) seconds. The pulse is the same at every sample rate, and so is the knock.
void knock(Track& track, const SoundLayer& l) {
    Resonator resonator(track.rate(), l.q);
    const float freq = l.freq * track.pitch;
    const float ringing = l.q / (3.14159265f * freq);
    // A narrow resonance takes less of the pulse: its level grows with q so that it sounds as
    // loud as a wide one. (More samples of the pulse at a higher rate meet a filter that takes
    // less of each, so the knock's level does not depend on the rate.)
    const float drive = l.gain * std::sqrt(l.q);
    track.add(l.at, 8.0f * (l.decay + ringing),
              [&](float t) { return resonator(drive * std::exp(-t / l.decay), freq); });
}

void thump(Track& track, const SoundLayer& l) {
    float phase = 0;
    float step = 1.0f / track.rate();
    Envelope env = envelopeOf(l);
    track.add(l.at, env.attack + 8.0f * env.decay, [&](float t) {
        float freq = track.pitch * (l.to + (l.from - l.to) * std::exp(-t / env.decay));
        phase += kTwoPi * freq * step;
        return l.gain * env.at(t) * std::sin(phase);
    });
}

// A grainy, uneven level over the moving resonance: parts never slide at an even pressure.
void scrape(Track& track, const SoundLayer& l) {
    Noise source(l.seed, track.rate());
    Noise grainSource(l.seed * 7919u + 17u, track.rate());
    Resonator resonator(track.rate(), 3.0f);
    Band grain(track.rate(), 1.0f, 90.0f);
    Envelope env = envelopeOf(l);
    track.add(l.at, l.length, [&](float t) {
        float centre = track.pitch * l.from * std::pow(l.to / l.from, t / (l.length * track.pace));
        float rough = std::min(1.0f, 0.35f + 6.0f * std::fabs(grain(grainSource.next())));
        return l.gain * env.at(t) * rough * resonator(source.next(), centre);
    });
}

}  // namespace

std::string voicedClip(std::string_view clip, std::string_view voice) {
    if (voice.empty()) return std::string(clip);
    return std::string(clip) + "/" + std::string(voice);
}

std::optional<ClipData> synthesize(const SoundRecipe& recipe, std::string_view name,
                                   int sampleRate) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        Log::error("sound clip \"" + std::string(name) + "\": sample rate " +
                   std::to_string(sampleRate) + " Hz is outside " + std::to_string(kMinSampleRate) +
                   ".." + std::to_string(kMaxSampleRate));
        return std::nullopt;
    }
    Track track(sampleRate, recipe.seconds, recipe.pitch, recipe.pace);
    for (const SoundLayer& layer : recipe.layers) {
        switch (layer.kind) {
            case SoundLayer::Kind::Noise:
                noise(track, layer);
                break;
            case SoundLayer::Kind::Knock:
                knock(track, layer);
                break;
            case SoundLayer::Kind::Thump:
                thump(track, layer);
                break;
            case SoundLayer::Kind::Scrape:
                scrape(track, layer);
                break;
        }
    }
    return track.finish(name, recipe.peak, recipe.drive);
}

}  // namespace sl
