#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"

namespace sl {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// White noise from xorshift32: the same sequence everywhere, which the standard distributions do
// not promise. Its level follows the sample rate so that the noise per hertz, and with it the
// balance against the tonal layers, is the same at every rate.
class Noise {
  public:
    Noise(std::uint32_t seed, int rate)
        : state_(seed != 0 ? seed : 1), scale_(std::sqrt(static_cast<float>(rate) / 48000.0f)) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return scale_ * (static_cast<float>(state_) / 2147483648.0f - 1.0f);
    }

  private:
    std::uint32_t state_;
    float scale_;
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

// A band-pass biquad whose centre may move every sample: the ringing of a scraped part.
class Resonator {
  public:
    Resonator(int rate, float q) : rate_(static_cast<float>(rate)), q_(q) {}
    float operator()(float x, float centre) {
        // Held below Nyquist, where the filter would turn unstable at low sample rates.
        float w = kTwoPi * std::min(centre, 0.45f * rate_) / rate_;
        float alpha = std::sin(w) / (2.0f * q_);
        float a0 = 1.0f + alpha;
        float y = (alpha * x - alpha * x2_ + 2.0f * std::cos(w) * y1_ - (1.0f - alpha) * y2_) / a0;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    float rate_, q_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The clip under construction; layers add into it.
class Track {
  public:
    // `pitch` scales every frequency of the layers and `pace` every time and length: one
    // recipe then voices a heavier or lighter part of the same kind.
    Track(int rate, float seconds, float pitch = 1, float pace = 1)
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

    // Scales the loudest sample to `peak`. A `drive` above 0 first compresses the clip the way
    // a blast overdrives the ear: its body comes up against its first spike.
    ClipData finish(std::string_view name, float peak, float drive = 0) {
        if (drive > 0) {
            float loudest = 0;
            for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
            if (loudest > 0)
                for (float& s : samples_) s = std::tanh(drive * s / loudest);
        }
        float loudest = 0;
        for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
        if (loudest > 0)
            for (float& s : samples_) s *= peak / loudest;
        return ClipData{std::string(name), rate_, std::move(samples_)};
    }

  private:
    int rate_;
    std::vector<float> samples_;
};

// Noise through a band, shaped by an envelope.
void noise(Track& track, float start, float length, Envelope env, float low, float high, float gain,
           std::uint32_t seed) {
    Noise source(seed, track.rate());
    Band band(track.rate(), low * track.pitch, high * track.pitch);
    track.add(start, length, [&](float t) { return gain * env.at(t) * band(source.next()); });
}

// The sharp broadband edge of two hard parts meeting.
void tick(Track& track, float start, float gain, std::uint32_t seed) {
    noise(track, start, 0.012f, {0.0001f, 0.0012f}, 1800.0f, 12000.0f, gain, seed);
}

struct Mode {
    float freq;
    float decay;
    float gain;
};

// Damped sines at unrelated frequencies: how a struck piece of metal rings.
void ring(Track& track, float start, std::initializer_list<Mode> modes) {
    for (const Mode& m : modes) {
        const float freq = m.freq * track.pitch;
        track.add(start, 9.0f * m.decay, [&](float t) {
            return m.gain * std::exp(-t / m.decay) * std::sin(kTwoPi * freq * t);
        });
    }
}

// A sine falling from `from` towards `to` Hz: the low thump of a blast or a heavy part landing.
void thump(Track& track, float start, float from, float to, Envelope env, float gain) {
    float phase = 0;
    float step = 1.0f / track.rate();
    track.add(start, env.attack + 8.0f * env.decay, [&](float t) {
        float freq = track.pitch * (to + (from - to) * std::exp(-t / env.decay));
        phase += kTwoPi * freq * step;
        return gain * env.at(t) * std::sin(phase);
    });
}

// Metal sliding on metal: noise through a narrow resonance that moves from `from` to `to` Hz,
// with a grainy, uneven level.
void scrape(Track& track, float start, float length, float from, float to, Envelope env, float gain,
            std::uint32_t seed) {
    Noise source(seed, track.rate());
    Noise grainSource(seed * 7919u + 17u, track.rate());
    Resonator resonator(track.rate(), 3.0f);
    Band grain(track.rate(), 1.0f, 90.0f);
    track.add(start, length, [&](float t) {
        float centre = track.pitch * from * std::pow(to / from, t / (length * track.pace));
        float rough = std::min(1.0f, 0.35f + 6.0f * std::fabs(grain(grainSource.next())));
        return gain * env.at(t) * rough * resonator(source.next(), centre);
    });
}

struct Recipe {
    std::string_view name;
    float seconds;
    float peak;
    void (*build)(Track&);
};

const Recipe kRecipes[] = {
    {"fire", 0.35f, 0.95f,
     [](Track& k) {
         noise(k, 0.0f, 0.03f, {0.0002f, 0.004f}, 1500.0f, 14000.0f, 1.0f, 11);  // muzzle crack
         noise(k, 0.0f, 0.35f, {0.001f, 0.045f}, 300.0f, 5000.0f, 0.7f, 12);     // blast body
         thump(k, 0.0f, 140.0f, 45.0f, {0.001f, 0.07f}, 0.8f);
         noise(k, 0.005f, 0.35f, {0.015f, 0.11f}, 150.0f, 1400.0f, 0.25f, 13);  // room tail
         tick(k, 0.028f, 0.1f, 14);                                             // action cycling
     }},
    {"fire silence", 0.25f, 0.45f,
     [](Track& k) {
         noise(k, 0.0f, 0.25f, {0.002f, 0.02f}, 100.0f, 900.0f, 0.9f, 21);  // muffled pop
         thump(k, 0.0f, 100.0f, 40.0f, {0.002f, 0.05f}, 0.7f);
         noise(k, 0.001f, 0.2f, {0.003f, 0.03f}, 600.0f, 3000.0f, 0.15f, 22);  // gas hiss
         tick(k, 0.035f, 0.15f, 23);  // the action still cycles: its clack carries
         ring(k, 0.035f, {{2600.0f, 0.01f, 0.12f}, {4100.0f, 0.006f, 0.07f}});
     }},
    {"no ammo", 0.12f, 0.5f,
     [](Track& k) {
         tick(k, 0.0f, 0.6f, 31);
         ring(k, 0.0f, {{3200.0f, 0.012f, 0.3f}, {5400.0f, 0.006f, 0.15f}});
         tick(k, 0.018f, 0.2f, 32);  // the striker settling
         ring(k, 0.018f, {{2500.0f, 0.008f, 0.1f}});
     }},
    {"rep pull", 0.32f, 0.65f,
     [](Track& k) {
         tick(k, 0.0f, 0.3f, 41);  // fingers take the slide
         ring(k, 0.0f, {{2100.0f, 0.01f, 0.15f}});
         scrape(k, 0.01f, 0.2f, 2500.0f, 4200.0f, {0.15f, 0.04f}, 0.35f, 42);
         tick(k, 0.2f, 0.7f, 43);  // the slide hits its rear stop
         ring(k, 0.2f, {{2900.0f, 0.03f, 0.4f}, {4700.0f, 0.02f, 0.25f}, {6900.0f, 0.012f, 0.15f}});
     }},
    {"rep release", 0.3f, 0.9f,
     [](Track& k) {
         scrape(k, 0.0f, 0.045f, 3500.0f, 3000.0f, {0.035f, 0.02f}, 0.25f, 51);
         noise(k, 0.04f, 0.03f, {0.0001f, 0.003f}, 800.0f, 12000.0f, 1.0f, 52);  // slams home
         ring(k, 0.04f,
              {{1450.0f, 0.06f, 0.5f},
               {2350.0f, 0.045f, 0.4f},
               {3700.0f, 0.03f, 0.3f},
               {5250.0f, 0.02f, 0.2f}});
         thump(k, 0.04f, 220.0f, 140.0f, {0.0005f, 0.025f}, 0.5f);
     }},
    {"shell 1", 0.28f, 0.6f,
     [](Track& k) {
         scrape(k, 0.0f, 0.08f, 1200.0f, 1000.0f, {0.03f, 0.04f}, 0.2f, 61);    // past the gate
         noise(k, 0.02f, 0.05f, {0.0003f, 0.006f}, 200.0f, 2500.0f, 0.5f, 62);  // hull knock
         ring(k, 0.02f, {{650.0f, 0.03f, 0.35f}, {1900.0f, 0.01f, 0.15f}});
         tick(k, 0.11f, 0.4f, 63);  // caught by the latch
         ring(k, 0.11f, {{2800.0f, 0.015f, 0.35f}, {4300.0f, 0.008f, 0.2f}});
     }},
    {"magazine out", 0.35f, 0.55f,
     [](Track& k) {
         tick(k, 0.0f, 0.5f, 71);  // release button
         ring(k, 0.0f, {{3600.0f, 0.01f, 0.25f}});
         scrape(k, 0.02f, 0.2f, 1800.0f, 1100.0f, {0.02f, 0.12f}, 0.35f, 72);
         ring(k, 0.2f, {{900.0f, 0.04f, 0.2f}, {1500.0f, 0.03f, 0.15f}});  // clears the well
     }},
    {"magazine in", 0.32f, 0.75f,
     [](Track& k) {
         scrape(k, 0.0f, 0.1f, 1100.0f, 1900.0f, {0.08f, 0.03f}, 0.3f, 81);
         noise(k, 0.1f, 0.03f, {0.0001f, 0.003f}, 500.0f, 9000.0f, 0.9f, 82);  // seats
         ring(k, 0.1f, {{950.0f, 0.05f, 0.45f}, {1650.0f, 0.04f, 0.35f}, {2900.0f, 0.025f, 0.25f}});
         thump(k, 0.1f, 160.0f, 90.0f, {0.0005f, 0.03f}, 0.5f);
         ring(k, 0.115f, {{3800.0f, 0.008f, 0.25f}});  // the catch snaps in
     }},
    {"lever", 0.1f, 0.5f,
     [](Track& k) {
         noise(k, 0.0f, 0.01f, {0.0001f, 0.001f}, 3000.0f, 12000.0f, 0.5f, 91);
         ring(k, 0.0f, {{4200.0f, 0.007f, 0.35f}, {6100.0f, 0.004f, 0.2f}});
         ring(k, 0.014f, {{3600.0f, 0.006f, 0.25f}});  // the detent
     }},
    {"stock open", 0.32f, 0.55f,
     [](Track& k) {
         tick(k, 0.0f, 0.4f, 101);  // latch lets go
         ring(k, 0.0f, {{2400.0f, 0.01f, 0.3f}});
         scrape(k, 0.02f, 0.2f, 700.0f, 1600.0f, {0.05f, 0.1f}, 0.25f, 102);  // hinge swings
         tick(k, 0.22f, 0.5f, 103);
         ring(k, 0.22f, {{1200.0f, 0.035f, 0.35f}, {2100.0f, 0.025f, 0.25f}});
     }},
    {"stock close", 0.32f, 0.7f,
     [](Track& k) {
         scrape(k, 0.0f, 0.18f, 1600.0f, 700.0f, {0.05f, 0.1f}, 0.25f, 111);
         noise(k, 0.18f, 0.03f, {0.0001f, 0.0025f}, 600.0f, 10000.0f, 0.8f, 112);  // locks
         ring(k, 0.18f, {{1100.0f, 0.045f, 0.4f}, {1900.0f, 0.035f, 0.3f}, {3300.0f, 0.02f, 0.2f}});
         thump(k, 0.18f, 180.0f, 110.0f, {0.0005f, 0.02f}, 0.4f);
     }},
    {"light switch", 0.08f, 0.45f,
     [](Track& k) {
         noise(k, 0.0f, 0.01f, {0.0001f, 0.0012f}, 1000.0f, 6000.0f, 0.6f, 121);  // plastic
         ring(k, 0.0f, {{1800.0f, 0.006f, 0.4f}, {2700.0f, 0.004f, 0.2f}});
         ring(k, 0.006f, {{5200.0f, 0.003f, 0.15f}});  // the spring snaps over
     }},
    {"button", 0.09f, 0.35f,
     [](Track& k) {
         thump(k, 0.0f, 1400.0f, 900.0f, {0.001f, 0.018f}, 0.6f);
         noise(k, 0.0f, 0.005f, {0.0001f, 0.0006f}, 3000.0f, 10000.0f, 0.2f, 131);
     }},
    {"dud", 0.16f, 0.55f,
     [](Track& k) {
         // The hammer falls on a primer that does not go off: a dull strike and nothing after.
         noise(k, 0.0f, 0.02f, {0.0001f, 0.002f}, 600.0f, 6000.0f, 0.7f, 151);
         ring(k, 0.0f, {{1700.0f, 0.012f, 0.3f}, {2600.0f, 0.007f, 0.15f}});
         thump(k, 0.0f, 260.0f, 160.0f, {0.0005f, 0.015f}, 0.35f);
     }},
    {"jam", 0.34f, 0.7f,
     [](Track& k) {
         // The action runs forward, grinds on the case or round in its way and stops short.
         scrape(k, 0.0f, 0.05f, 3200.0f, 2600.0f, {0.03f, 0.02f}, 0.3f, 161);
         scrape(k, 0.04f, 0.16f, 900.0f, 600.0f, {0.02f, 0.08f}, 0.5f, 162);
         noise(k, 0.05f, 0.03f, {0.0002f, 0.006f}, 300.0f, 3000.0f, 0.6f, 163);  // stops dead
         ring(k, 0.05f, {{780.0f, 0.03f, 0.3f}, {1350.0f, 0.02f, 0.2f}});
     }},
    {"pump", 0.5f, 0.85f,
     [](Track& k) {
         scrape(k, 0.0f, 0.12f, 1500.0f, 2600.0f, {0.06f, 0.05f}, 0.35f, 141);  // back stroke
         noise(k, 0.12f, 0.03f, {0.0001f, 0.003f}, 700.0f, 11000.0f, 0.7f, 142);
         ring(k, 0.12f, {{1300.0f, 0.04f, 0.4f}, {2200.0f, 0.03f, 0.3f}, {3500.0f, 0.02f, 0.2f}});
         scrape(k, 0.2f, 0.1f, 2600.0f, 1500.0f, {0.05f, 0.05f}, 0.35f, 143);  // forward stroke
         noise(k, 0.3f, 0.03f, {0.0001f, 0.003f}, 700.0f, 11000.0f, 1.0f, 144);
         ring(k, 0.3f,
              {{1200.0f, 0.05f, 0.45f}, {2000.0f, 0.04f, 0.35f}, {3300.0f, 0.025f, 0.25f}});
         thump(k, 0.3f, 170.0f, 100.0f, {0.0005f, 0.03f}, 0.5f);
     }},
};

// What sets one gun's report apart from another's: the supersonic crack, the blast body, the
// low thump of the muzzle gas, the tail the surroundings give back and the action's clack.
struct Report {
    std::string_view gun;
    float seconds;
    float crack, crackLow, crackHigh, crackDecay;
    float body, bodyLow, bodyHigh, bodyDecay;
    float thumpFrom, thumpTo, thumpDecay, thump;
    float tail, tailHigh, tailDecay;
    float actionAt;  // seconds after the shot; 0 for an action that does not cycle
    std::uint32_t seed;
};

const Report kReports[] = {
    // 7.62x39: a full crack and a long rolling tail.
    {"ak47", 0.6f, 1.0f, 1800.0f, 14000.0f, 0.004f, 0.8f, 250.0f, 4500.0f, 0.05f, 130.0f, 45.0f,
     0.08f, 0.8f, 0.35f, 1200.0f, 0.18f, 0.03f, 200},
    // 7.62x54R from a long barrel: heavier and longer still.
    {"dragunov", 0.7f, 1.0f, 2200.0f, 15000.0f, 0.006f, 0.9f, 180.0f, 3500.0f, 0.07f, 100.0f, 35.0f,
     0.11f, 1.0f, 0.5f, 900.0f, 0.26f, 0.0f, 210},
    // 5.56: the sharpest crack, less body.
    {"bush", 0.5f, 1.0f, 3000.0f, 16000.0f, 0.003f, 0.5f, 500.0f, 7000.0f, 0.03f, 170.0f, 60.0f,
     0.04f, 0.5f, 0.22f, 1800.0f, 0.12f, 0.025f, 220},
    // 9 mm from a submachine gun: light, short and quick to die away.
    {"master", 0.25f, 0.4f, 1500.0f, 9000.0f, 0.002f, 0.9f, 700.0f, 6000.0f, 0.015f, 210.0f, 85.0f,
     0.02f, 0.4f, 0.08f, 2000.0f, 0.04f, 0.018f, 230},
    // Three pistols: a snappy 9 mm, a rounder, boomier 9 mm and a small, bright one.
    {"glock", 0.35f, 0.6f, 1800.0f, 11000.0f, 0.0025f, 0.9f, 350.0f, 4500.0f, 0.03f, 170.0f, 60.0f,
     0.04f, 0.7f, 0.18f, 1400.0f, 0.08f, 0.03f, 240},
    {"sar", 0.4f, 0.35f, 1000.0f, 8000.0f, 0.003f, 1.0f, 200.0f, 3500.0f, 0.045f, 130.0f, 50.0f,
     0.06f, 0.9f, 0.25f, 800.0f, 0.1f, 0.035f, 250},
    {"p3", 0.35f, 1.0f, 3000.0f, 16000.0f, 0.002f, 0.5f, 800.0f, 9000.0f, 0.02f, 260.0f, 110.0f,
     0.02f, 0.3f, 0.25f, 4000.0f, 0.09f, 0.025f, 260},
    // 12 gauge: a deep boom with little crack and a long tail; the pump does not cycle itself.
    {"shotgun", 0.8f, 0.25f, 1000.0f, 7000.0f, 0.004f, 1.0f, 100.0f, 1500.0f, 0.09f, 80.0f, 28.0f,
     0.14f, 1.5f, 0.5f, 500.0f, 0.28f, 0.0f, 270},
    // A heavy revolver: a hard crack, the cylinder gap's blast, no action clack.
    {"colt", 0.6f, 0.9f, 1300.0f, 12000.0f, 0.005f, 1.0f, 220.0f, 5500.0f, 0.06f, 105.0f, 36.0f,
     0.09f, 0.9f, 0.3f, 1300.0f, 0.16f, 0.0f, 280},
};

float suppressedSeconds(const Report& r) {
    return std::max(0.2f, 0.5f * r.seconds);
}

void openShot(Track& k, const Report& r) {
    noise(k, 0.0f, 0.04f, {0.0002f, r.crackDecay}, r.crackLow, r.crackHigh, r.crack, r.seed);
    noise(k, 0.0f, r.seconds, {0.001f, r.bodyDecay}, r.bodyLow, r.bodyHigh, r.body, r.seed + 1);
    thump(k, 0.0f, r.thumpFrom, r.thumpTo, {0.001f, r.thumpDecay}, r.thump);
    noise(k, 0.005f, r.seconds, {0.015f, r.tailDecay}, 120.0f, r.tailHigh, r.tail, r.seed + 2);
    if (r.actionAt > 0) tick(k, r.actionAt, 0.1f, r.seed + 3);
}

// A suppressor takes the blast and most of its top; a rifle bullet stays supersonic, so a
// little of its crack remains, and the action's clack carries as before.
void suppressedShot(Track& k, const Report& r) {
    const float length = suppressedSeconds(r);
    noise(k, 0.0f, length, {0.002f, 0.45f * r.bodyDecay}, 60.0f, 150.0f + 0.03f * r.bodyHigh, 0.9f,
          r.seed + 4);
    thump(k, 0.0f, 0.75f * r.thumpFrom, r.thumpTo, {0.002f, 0.6f * r.thumpDecay}, 1.2f * r.thump);
    noise(k, 0.001f, length, {0.003f, 0.03f}, 400.0f, 1500.0f, 0.02f, r.seed + 5);  // gas hiss
    if (r.crack >= 0.9f)
        noise(k, 0.0f, 0.02f, {0.0002f, 0.002f}, r.crackLow, r.crackHigh, 0.04f, r.seed + 6);
    if (r.actionAt > 0) {
        tick(k, r.actionAt, 0.15f, r.seed + 3);
        ring(k, r.actionAt, {{2600.0f, 0.01f, 0.12f}, {4100.0f, 0.006f, 0.07f}});
    }
}

// The action's own voice for the pull and release of guns whose part is not a pistol slide:
// the same layers, heavier (lower and slower) for a rifle bolt, a little heavier for a
// carbine's charging handle.
struct Mechanism {
    std::string_view name;  // "rep pull/bolt"
    std::string_view base;  // the recipe it voices
    float pitch;
    float pace;
};

const Mechanism kMechanisms[] = {
    {"rep pull/bolt", "rep pull", 0.55f, 1.45f},
    {"rep release/bolt", "rep release", 0.6f, 1.35f},
    {"rep pull/carbine", "rep pull", 0.78f, 1.15f},
    {"rep release/carbine", "rep release", 0.78f, 1.15f},
    {"rep release/revolver", "rep release", 1.3f, 0.75f},
};

// A revolver's hammer drawn back: the pawl ratchets the cylinder round and the sear catches.
const Recipe kRevolverCock = {
    "rep pull/revolver", 0.22f, 0.6f, [](Track& k) {
        for (int i = 0; i < 3; ++i) {
            float at = 0.035f * static_cast<float>(i);
            tick(k, at, 0.25f, 301 + static_cast<std::uint32_t>(i));
            ring(k, at, {{3900.0f + 300.0f * i, 0.006f, 0.2f}});
        }
        tick(k, 0.12f, 0.8f, 305);  // cocked
        ring(k, 0.12f, {{2300.0f, 0.02f, 0.4f}, {3600.0f, 0.012f, 0.25f}});
    }};

std::string voicedName(std::string_view clip, std::string_view voice) {
    return std::string(clip) + "/" + std::string(voice);
}

}  // namespace

std::string voicedClip(std::string_view clip, std::string_view voice) {
    return voice.empty() ? std::string(clip) : voicedName(clip, voice);
}

const std::vector<std::string>& synthesizedClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : kRecipes) out.emplace_back(r.name);
        for (const Report& r : kReports) {
            out.push_back(voicedName("fire", r.gun));
            out.push_back(voicedName("fire silence", r.gun));
        }
        for (const Mechanism& m : kMechanisms) out.emplace_back(m.name);
        out.emplace_back(kRevolverCock.name);
        return out;
    }();
    return names;
}

std::optional<ClipData> synthesizeClip(std::string_view name, int sampleRate) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        Log::error("sound clip \"" + std::string(name) + "\": sample rate " +
                   std::to_string(sampleRate) + " Hz is outside " + std::to_string(kMinSampleRate) +
                   ".." + std::to_string(kMaxSampleRate));
        return std::nullopt;
    }
    auto make = [&](const Recipe& r, float pitch, float pace) {
        Track track(sampleRate, r.seconds, pitch, pace);
        r.build(track);
        return track.finish(name, r.peak);
    };
    for (const Recipe& r : kRecipes)
        if (r.name == name) return make(r, 1, 1);
    if (kRevolverCock.name == name) return make(kRevolverCock, 1, 1);
    for (const Mechanism& m : kMechanisms) {
        if (m.name != name) continue;
        for (const Recipe& r : kRecipes)
            if (r.name == m.base) return make(r, m.pitch, m.pace);
    }
    for (const Report& r : kReports) {
        if (name == voicedName("fire", r.gun)) {
            Track track(sampleRate, r.seconds);
            openShot(track, r);
            return track.finish(name, 0.95f, 3.0f);
        }
        if (name == voicedName("fire silence", r.gun)) {
            Track track(sampleRate, suppressedSeconds(r));
            suppressedShot(track, r);
            return track.finish(name, 0.45f);
        }
    }
    return std::nullopt;
}

}  // namespace sl
