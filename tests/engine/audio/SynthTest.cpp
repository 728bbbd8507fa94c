/*
 * Renders the clips of the content sounds and checks them as signals: length, level,
 * repeatability, behaviour at other sample rates and how far apart they sound. Tests that need a
 * clip get it through make, which turns an unknown name into a test failure and an empty clip. Two
 * measures carry the comparisons: spectrum gives colour in half-octave bands and envelope gives
 * shape in 10 ms windows. Both are in dB relative to the clip itself, so loudness drops out and is
 * tested with rms and peak. The gunshot tests reduce the measures to single figures with centroid
 * and tailSeconds.
 */
#include "engine/audio/Synth.h"

#include "engine/audio/SoundBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/ClipMeasure.h"
#include "engine/core/Log.h"
#include "tests/support/Sounds.h"

namespace sl {
namespace {

// The accepted length of a clip, both ends included.
struct Range {
    float minSeconds;
    float maxSeconds;
};

// What a listener expects of each clip's length. Every synthesized name needs a row.
const std::map<std::string, Range, std::less<>> kExpected = {
    {"button", {0.03f, 0.2f}},
    {"dud", {0.05f, 0.25f}},
    {"fire", {0.25f, 0.5f}},
    {"fire silence", {0.15f, 0.4f}},
    {"fire silence/ak47", {0.2f, 0.45f}},
    {"fire silence/bush", {0.2f, 0.4f}},
    {"fire silence/colt", {0.2f, 0.45f}},
    {"fire silence/dragunov", {0.2f, 0.45f}},
    {"fire silence/glock", {0.15f, 0.3f}},
    {"fire silence/master", {0.15f, 0.3f}},
    {"fire silence/p3", {0.15f, 0.3f}},
    {"fire silence/sar", {0.15f, 0.3f}},
    {"fire silence/shotgun", {0.3f, 0.5f}},
    {"fire/ak47", {0.4f, 0.8f}},
    {"fire/bush", {0.3f, 0.7f}},
    {"fire/colt", {0.4f, 0.8f}},
    {"fire/dragunov", {0.4f, 0.8f}},
    {"fire/glock", {0.2f, 0.45f}},
    {"fire/master", {0.2f, 0.4f}},
    {"fire/p3", {0.2f, 0.4f}},
    {"fire/sar", {0.2f, 0.5f}},
    {"fire/shotgun", {0.5f, 1.0f}},
    {"jam", {0.15f, 0.5f}},
    {"lever", {0.03f, 0.2f}},
    {"light switch", {0.03f, 0.2f}},
    {"magazine in", {0.15f, 0.6f}},
    {"magazine in/carbine", {0.13f, 0.31f}},
    {"magazine in/pistol", {0.12f, 0.28f}},
    {"magazine in/revolver", {0.14f, 0.34f}},
    {"magazine in/rifle", {0.19f, 0.45f}},
    {"magazine in/smg", {0.12f, 0.28f}},
    {"magazine out", {0.15f, 0.6f}},
    {"magazine out/carbine", {0.14f, 0.34f}},
    {"magazine out/pistol", {0.11f, 0.26f}},
    {"magazine out/revolver", {0.17f, 0.4f}},
    {"magazine out/rifle", {0.22f, 0.51f}},
    {"magazine out/smg", {0.14f, 0.34f}},
    {"no ammo", {0.03f, 0.2f}},
    {"no ammo/revolver", {0.06f, 0.14f}},
    {"part off", {0.1f, 0.25f}},
    {"part on", {0.1f, 0.25f}},
    {"pump", {0.3f, 0.8f}},
    {"pump/back", {0.13f, 0.31f}},
    {"pump/forward", {0.12f, 0.28f}},
    {"rep pull", {0.15f, 0.5f}},
    {"rep pull/ak47", {0.25f, 0.59f}},
    {"rep pull/bolt", {0.3f, 0.6f}},
    {"rep pull/carbine", {0.25f, 0.5f}},
    {"rep pull/glock", {0.16f, 0.37f}},
    {"rep pull/p3", {0.12f, 0.28f}},
    {"rep pull/revolver", {0.1f, 0.3f}},
    {"rep pull/sar", {0.17f, 0.4f}},
    {"rep pull/smg", {0.14f, 0.34f}},
    {"rep release", {0.1f, 0.5f}},
    {"rep release/ak47", {0.18f, 0.42f}},
    {"rep release/bolt", {0.16f, 0.38f}},
    {"rep release/carbine", {0.14f, 0.33f}},
    {"rep release/glock", {0.11f, 0.26f}},
    {"rep release/p3", {0.08f, 0.19f}},
    {"rep release/revolver", {0.1f, 0.3f}},
    {"rep release/sar", {0.13f, 0.31f}},
    {"rep release/smg", {0.12f, 0.28f}},
    {"shell 1", {0.1f, 0.5f}},
    {"shell 1/brass", {0.18f, 0.42f}},
    {"shell 1/hull", {0.15f, 0.35f}},
    {"shell 1/pistol", {0.13f, 0.31f}},
    {"shell 1/steel", {0.18f, 0.42f}},
    {"stock close", {0.15f, 0.6f}},
    {"stock open", {0.15f, 0.6f}},
    {"ui close", {0.08f, 0.19f}},
    {"ui equip", {0.1f, 0.23f}},
    {"ui gold", {0.18f, 0.42f}},
    {"ui locked", {0.1f, 0.23f}},
    {"ui open", {0.08f, 0.2f}},
    {"ui reward", {0.24f, 0.56f}},
    {"ui tap", {0.03f, 0.07f}},
    {"ui unlock", {0.18f, 0.42f}},
};

// Voice names that voicedClip combines with "fire" and "fire silence"; kExpected has a row for
// both forms of each.
const char* const kGuns[] = {"ak47", "dragunov", "bush",    "master", "glock",
                             "sar",  "p3",       "shotgun", "colt"};

// Largest absolute sample from the given index on. A start past the end gives 0. A NaN is passed
// over, because std::max keeps p when the comparison is false, so finiteness has to be checked
// separately.
float peak(const std::vector<float>& s, std::size_t from = 0) {
    float p = 0;
    for (std::size_t i = from; i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// An empty clip divides zero by zero and gives NaN, which fails an EXPECT_LT or EXPECT_GT made
// with it.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

const SoundBook& book() {
    return test::contentSounds();
}

// Held in a static, so the string_views that the tests take from it stay valid for as long as they
// run.
const std::vector<std::string>& synthesizedClipNames() {
    static const std::vector<std::string> names = book().names();
    return names;
}

// ADD_FAILURE marks the test as failed but lets it run on, so an empty clip is returned where
// there is none to unwrap.
ClipData make(std::string_view name, int rate = 48000) {
    std::optional<ClipData> clip = book().make(name, rate);
    if (!clip) ADD_FAILURE() << "no clip \"" << name << "\"";
    return clip.value_or(ClipData{});
}

TEST(Synth, EveryClipHasASaneLengthLevelAndShape) {
    // Equal counts catch a row left behind by a removed clip; the lookup in the loop catches a
    // clip without a row.
    ASSERT_EQ(synthesizedClipNames().size(), kExpected.size());
    for (std::string_view name : synthesizedClipNames()) {
        SCOPED_TRACE(std::string(name));
        // The map's std::less<> lets find take the string_view without building a std::string.
        auto row = kExpected.find(name);
        ASSERT_NE(row, kExpected.end()) << "clip without expectations";
        ClipData clip = make(name);
        EXPECT_EQ(clip.name, name);
        EXPECT_EQ(clip.sampleRate, 48000);
        EXPECT_GE(clip.duration(), row->second.minSeconds);
        EXPECT_LE(clip.duration(), row->second.maxSeconds);
        // Asserted before the level checks, since peak would skip a NaN.
        ASSERT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                                [](float s) { return std::isfinite(s); }));
        float p = peak(clip.samples);
        EXPECT_GT(p, 0.2f);
        EXPECT_LE(p, 1.0f);
        EXPECT_GT(rms(clip.samples), 0.02) << "too quiet to hear";
        // No offset that would thump when the voice starts or stops, and no cut-off click.
        double mean = 0;
        for (float s : clip.samples) mean += s;
        EXPECT_LT(std::fabs(mean / clip.samples.size()), 0.005);
        // The last 96 samples are 2 ms at 48 kHz. A clip that peaks at 0.8 must stay below 0.016
        // there.
        EXPECT_LT(peak(clip.samples, clip.samples.size() - 96), 0.02f * p) << "ends abruptly";
    }
}

TEST(Synth, ClipsAreTheSameEveryTime) {
    for (std::string_view name : synthesizedClipNames()) {
        SCOPED_TRACE(std::string(name));
        // Two renderings must agree float for float, so noise that depended on state carried from
        // one call to the next would show.
        EXPECT_EQ(make(name).samples, make(name).samples);
    }
}

// Names must match exactly: a different case, a trailing space, a folder prefix or a bare slash is
// not forgiven, and an unknown gun does not fall back to plain "fire".
TEST(Synth, UnknownNamesGiveNoClip) {
    for (std::string_view name :
         {"Fire", "fire ", "", "sounds/fire", "shell", "FIRE SILENCE", "fire/", "fire/m16"}) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(book().make(name).has_value());
    }
}

TEST(Synth, UnusableSampleRateIsRefusedWithAnError) {
    // The last two rates lie one step outside the limits. The limits themselves are accepted, and
    // the test of other sample rates renders at both.
    for (int rate : {0, -48000, kMinSampleRate - 1, kMaxSampleRate + 1}) {
        SCOPED_TRACE(rate);
        LogCapture log;
        EXPECT_FALSE(book().make("fire", rate).has_value());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(std::to_string(rate)), std::string::npos);
    }
}

// Energy per half-octave band from 100 Hz up, summed over 1024-sample frames, as dB relative to
// the total of those bands.
std::vector<double> spectrum(const ClipData& clip) {
    // At 48 kHz a bin is 48000 / 1024 = 46.875 Hz wide, so the lowest band, 100 to 141 Hz, holds
    // just bin 3 at 140.6 Hz.
    constexpr std::size_t n = 1024;
    std::vector<double> power(n / 2, 0.0);
    for (std::size_t start = 0; start < clip.samples.size(); start += n) {
        // Starts as zeros, which pad the last frame when the clip ends inside it.
        std::vector<std::complex<double>> frame(n);
        // The Hann weight fades both ends of the frame; a hard cut would smear energy into bands
        // where the clip has none.
        for (std::size_t i = 0; i < n && start + i < clip.samples.size(); ++i)
            frame[i] = clip.samples[start + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));
        fft(frame);
        // The input is real, so the upper half of the bins mirrors the lower one and can be left
        // out.
        for (std::size_t k = 0; k < n / 2; ++k) power[k] += std::norm(frame[k]);
    }
    std::vector<double> bands;
    // Gives fifteen bands, with lower edges from 100 Hz to 12800 Hz.
    for (double low = 100; low < 16000; low *= std::sqrt(2.0)) {
        // The tiny start value keeps log10 finite for a band without energy, such as one above
        // Nyquist at a low rate.
        double e = 1e-12;
        for (std::size_t k = 0; k < n / 2; ++k) {
            double f = static_cast<double>(k) * clip.sampleRate / n;
            if (f >= low && f < low * std::sqrt(2.0)) e += power[k];
        }
        bands.push_back(e);
    }
    double total = 0;
    for (double e : bands) total += e;
    // A band with a tenth of the energy reads -10 dB. The clamp at -60 keeps differences between
    // nearly silent bands from dominating distance.
    for (double& e : bands) e = std::max(-60.0, 10 * std::log10(e / total));
    return bands;
}

// Level in 10 ms windows over the first half second, dB below the loudest window.
std::vector<double> envelope(const ClipData& clip) {
    // 480 samples at 48 kHz. At 11025 Hz the division rounds down to 110, so the windows are
    // slightly shorter than 10 ms.
    const std::size_t window = static_cast<std::size_t>(clip.sampleRate / 100);
    std::vector<double> levels;
    // The count is 50 whatever the clip's length, because distance needs lists of equal size.
    // Windows past the end keep the tiny start value, and sound after the first half second is not
    // measured.
    for (std::size_t w = 0; w < 50; ++w) {
        double e = 1e-12;
        for (std::size_t i = w * window; i < (w + 1) * window && i < clip.samples.size(); ++i)
            e += static_cast<double>(clip.samples[i]) * clip.samples[i];
        levels.push_back(10 * std::log10(e));
    }
    double top = *std::max_element(levels.begin(), levels.end());
    // Subtracting the loudest window cancels the clip's level and also the number of samples per
    // window, so envelopes made at different rates can be compared.
    for (double& l : levels) l = std::max(-60.0, l - top);
    return levels;
}

// Root mean square difference in dB. It indexes b by the size of a, so both lists must come from
// the same measure.
double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(Synth, OtherSampleRatesKeepTheLengthAndTheSound) {
    for (int rate : {kMinSampleRate, 11025, 22050, 44100, 96000, kMaxSampleRate}) {
        SCOPED_TRACE(rate);
        for (std::string_view name : synthesizedClipNames()) {
            SCOPED_TRACE(std::string(name));
            ClipData clip = make(name, rate);
            EXPECT_EQ(clip.sampleRate, rate);
            // One sample period of tolerance, since the length may not be a whole number of
            // samples at this rate.
            EXPECT_NEAR(clip.duration(), make(name).duration(), 1.0f / rate);
            ASSERT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(),
                                    [](float s) { return std::isfinite(s); }));
            // A clip's peak must not depend on the rate, even where high resonances are lost.
            EXPECT_NEAR(peak(clip.samples), peak(make(name).samples), 1e-6f);
            EXPECT_GT(rms(clip.samples), 0.02);
            // From 16 kHz up every resonance of every clip fits below Nyquist. Lower rates lose
            // the top ones, but a filter running away would move the loudest moment.
            std::vector<double> shape = envelope(clip), full = envelope(make(name));
            if (rate >= 16000) {
                EXPECT_LT(distance(shape, full), 3.0) << "the clip changes its shape with the rate";
            }
            // The loudest window may move by one place, 10 ms, and this holds for the rates below
            // 16 kHz too.
            EXPECT_NEAR(std::max_element(shape.begin(), shape.end()) - shape.begin(),
                        std::max_element(full.begin(), full.end()) - full.begin(), 1);
        }
    }
}

TEST(Synth, EveryTwoClipsDifferInColourOrInShape) {
    std::vector<ClipData> clips;
    for (std::string_view name : synthesizedClipNames()) clips.push_back(make(name));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // distance gives the same result both ways round, so a pair is measured once.
        for (std::size_t j = i + 1; j < clips.size(); ++j) {
            double colour = distance(spectrum(clips[i]), spectrum(clips[j]));
            double shape = distance(envelope(clips[i]), envelope(clips[j]));
            // One kind of difference is enough: 1.5 dB in colour and 6 dB in shape passes, while 3
            // dB and 3.5 dB does not.
            EXPECT_GT(std::max(colour, shape), 4.0)
                << clips[i].name << " and " << clips[j].name << " sound alike (dB apart: colour "
                << colour << ", shape " << shape << ")";
        }
    }
}

// The energy-weighted mean frequency of a clip.
double centroid(const ClipData& clip) {
    std::vector<double> bands = spectrum(clip);
    // The start at 100 Hz and the step of sqrt(2) repeat those in spectrum; if the bands change
    // there, they must change here as well.
    double weighted = 0, total = 0, low = 100;
    for (double db : bands) {
        double e = std::pow(10.0, db / 10);
        // The factor 2^0.25 moves from the band's lower edge to its geometric middle, so the band
        // from 100 Hz counts as about 119 Hz.
        weighted += e * low * std::pow(2.0, 0.25);
        total += e;
        low *= std::sqrt(2.0);
    }
    return weighted / total;
}

// Compares a suppressed shot with the open shot of the same gun, so the limits are ratios: the rms
// must be more than 15% lower and the centroid more than 30% lower.
TEST(Synth, SuppressedShotIsSofterAndDuller) {
    std::vector<std::string> voices = {""};
    voices.insert(voices.end(), std::begin(kGuns), std::end(kGuns));
    for (const std::string& gun : voices) {
        SCOPED_TRACE(gun);
        ClipData open = make(voicedClip("fire", gun));
        ClipData suppressed = make(voicedClip("fire silence", gun));
        EXPECT_LT(rms(suppressed.samples), 0.85 * rms(open.samples));
        EXPECT_LT(peak(suppressed.samples), peak(open.samples));
        EXPECT_LT(centroid(suppressed), 0.7 * centroid(open));
        EXPECT_LT(suppressed.duration(), open.duration());
    }
}

// The slash matters: with a bare "fire" prefix, "fire silence" and its voices would count as open
// shots.
bool isOpenShot(std::string_view name) {
    return name == "fire" || name.starts_with("fire/");
}

TEST(Synth, GunshotsAreTheLoudestClips) {
    // Samples within -1 to 1 cannot have an rms above 1, so this start value gives way to the
    // first quieter shot. The minimum must be complete before the second loop compares the other
    // clips with it.
    double quietestShot = 1;
    for (std::string_view name : synthesizedClipNames())
        if (isOpenShot(name)) quietestShot = std::min(quietestShot, rms(make(name).samples));
    for (std::string_view name : synthesizedClipNames()) {
        if (isOpenShot(name)) continue;
        SCOPED_TRACE(std::string(name));
        EXPECT_LT(rms(make(name).samples), quietestShot);
    }
}

// What tells the nine reports apart, per gun: the length of the tail (time for the level to
// fall 30 dB below its loudest 10 ms) and the brightness (energy-weighted mean frequency). The
// shotgun and the long rifle ring longest and the shotgun is the deepest; the submachine gun
// is the shortest; the small pistol and the revolver's crack are the brightest.
struct ShotFigures {
    const char* gun;
    double minTail, maxTail;          // seconds
    double minCentroid, maxCentroid;  // Hz
};

// Counts windows from the loudest one to the first at or below -30 dB: a top at window 1 and a
// fall at window 12 give 0.11 s. With the 50 windows of envelope the result is at most 0.49 s.
double tailSeconds(const ClipData& clip) {
    std::vector<double> levels = envelope(clip);
    std::size_t top = std::max_element(levels.begin(), levels.end()) - levels.begin();
    // Starting at the top skips quieter windows before it, which could otherwise end the count at
    // once.
    std::size_t i = top;
    while (i + 1 < levels.size() && levels[i] > -30) ++i;
    return 0.01 * static_cast<double>(i - top);
}

// Holds a gun to its own figures, not against the others. Ranges may overlap, as those of glock
// and sar do in both figures; that two clips differ is the job of the pairwise test.
TEST(Synth, EachGunHasItsOwnReport) {
    const ShotFigures figures[] = {
        {"ak47", 0.26, 0.4, 2250, 3050},   {"dragunov", 0.38, 0.58, 2230, 3020},
        {"bush", 0.22, 0.34, 2970, 4020},  {"master", 0.06, 0.12, 2940, 3980},
        {"glock", 0.11, 0.17, 2280, 3080}, {"sar", 0.16, 0.24, 1910, 2590},
        {"p3", 0.14, 0.22, 4870, 6590},    {"shotgun", 0.39, 0.59, 1490, 2020},
        {"colt", 0.18, 0.26, 3800, 5150},
    };
    for (const ShotFigures& f : figures) {
        SCOPED_TRACE(f.gun);
        ClipData clip = make(voicedClip("fire", f.gun));
        double tail = tailSeconds(clip), bright = centroid(clip);
        EXPECT_GE(tail, f.minTail);
        EXPECT_LE(tail, f.maxTail);
        EXPECT_GE(bright, f.minCentroid);
        EXPECT_LE(bright, f.maxCentroid);
    }
}

}  // namespace
}  // namespace sl
