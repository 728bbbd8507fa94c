/*
 * Checks the mixer by rendering its output into memory and measuring the samples, with no audio
 * device involved. Most tests build a synthetic clip with tone() or constant(), hand it to play()
 * with a volume, pitch and delay, pull frames through render() and compare them with hand-computed
 * values. sounding() and frequency() turn a rendered buffer into a start, an end and a pitch. The
 * remaining tests cover voice ids, master volume, the limiter, refused requests and a game thread
 * working against an audio thread. Delays written as n / 48000 rely on the mixer's default rate
 * being 48000.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Sounds.h"

namespace sl {
namespace {

// The phase offset of 1 radian makes the first sample amplitude * sin(1), about 0.42 at the
// default amplitude. A plain sine would begin at 0 and sounding() would report its start one frame
// late.
ClipData tone(float freq, float seconds, int rate, float amplitude = 0.5f) {
    ClipData c{"tone", rate, {}};
    c.samples.resize(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        c.samples[i] = amplitude * std::sin(2.0f * static_cast<float>(M_PI) * freq *
                                                static_cast<float>(i) / static_cast<float>(rate) +
                                            1.0f);  // off zero, so the first frame shows
    return c;
}

// A flat level makes gain, overlap and timing readable from single samples. Zero frames give an
// empty clip, which the bad-request cases use.
ClipData constant(float value, std::size_t frames, int rate = 48000) {
    return ClipData{"constant", rate, std::vector<float>(frames, value)};
}

// Renders in blocks the way a device callback does and returns the left channel; the right one
// must match it.
std::vector<float> render(Mixer& mixer, int frames, int block = 256) {
    std::vector<float> left;
    std::vector<float> buffer;
    for (int done = 0; done < frames; done += block) {
        int n = std::min(block, frames - done);
        // Prefilled with a value far outside the mix, so that a frame render() fails to write, or
        // adds to instead of overwriting, stands out. The last block may be short: 1000 frames in
        // blocks of 256 end with one of 232.
        buffer.assign(2 * static_cast<std::size_t>(n), 123.0f);
        mixer.render(buffer.data(), n);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(buffer[2 * i], buffer[2 * i + 1]) << "frame " << done + i;
            left.push_back(buffer[2 * i]);
        }
    }
    return left;
}

struct Span {
    std::size_t first = 0, last = 0;  // sounding samples: [first, last)
};

// Finds the outermost samples above 1e-6; quiet samples between them, such as a tone's zero
// crossings, stay inside the span. The reverse search yields the index one past the last loud
// sample. All-silent input returns {0, 0}.
Span sounding(const std::vector<float>& s) {
    Span span;
    auto loud = [](float x) { return std::fabs(x) > 1e-6f; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    auto last = std::find_if(s.rbegin(), s.rend(), loud);
    if (first == s.end()) return span;
    span.first = static_cast<std::size_t>(first - s.begin());
    span.last = static_cast<std::size_t>(s.rend() - last);
    return span;
}

// Counts upward zero crossings and divides by the span's duration: 240 crossings in 24000 frames
// at 48000 Hz give 480 Hz. The span must not be empty, or the result is 0 / 0, not a number.
double frequency(const std::vector<float>& s, Span span, int rate) {
    int rising = 0;
    for (std::size_t i = span.first + 1; i < span.last; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++rising;
    return rising * static_cast<double>(rate) / static_cast<double>(span.last - span.first);
}

TEST(Mixer, UnusableSampleRateFallsBackWithAnError) {
    // Covers zero, a negative rate, the value just below the lower limit and one far too high. The
    // log capture is created before the mixer because the error comes from its constructor.
    for (int rate : {0, -1, kMinSampleRate - 1, 1000000}) {
        SCOPED_TRACE(rate);
        LogCapture log;
        Mixer mixer(test::contentSounds(), rate);
        EXPECT_EQ(mixer.sampleRate(), 48000);
        EXPECT_EQ(log.errors().size(), 1u);
        // After the fallback the mixer must still be able to supply its clips.
        EXPECT_NE(mixer.clip("fire"), nullptr);
    }
}

TEST(Mixer, RenderWithNoVoicesIsSilence) {
    Mixer mixer(test::contentSounds());
    for (float s : render(mixer, 1000)) EXPECT_EQ(s, 0.0f);
}

struct PitchCase {
    float pitch;
    int clipRate;
    int mixerRate;
};

TEST(Mixer, PitchScalesFrequencyAndShortensTheSound) {
    const PitchCase cases[] = {
        {1.0f, 48000, 48000}, {2.0f, 48000, 48000}, {0.5f, 48000, 48000}, {1.5f, 48000, 48000},
        {1.0f, 24000, 48000}, {2.0f, 22050, 48000}, {1.0f, 48000, 44100},
    };
    const float freq = 480, seconds = 0.5f;
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", clip at " << c.clipRate
                                        << " Hz, mixer at " << c.mixerRate << " Hz");
        Mixer mixer(test::contentSounds(), c.mixerRate);
        int voice = mixer.play(tone(freq, seconds, c.clipRate), 1.0f, c.pitch);
        // Two seconds outlast the longest case, pitch 0.5, which sounds for one second; the voice
        // must therefore have ended by the last check.
        std::vector<float> out = render(mixer, 2 * c.mixerRate);
        Span span = sounding(out);
        EXPECT_EQ(span.first, 0u);
        // The clip's own rate drops out. For pitch 2, a 22050 Hz clip and a 48000 Hz mixer, 11025
        // samples are read at 2 * 22050 / 48000 = 0.91875 per frame, which makes 12000 frames, the
        // same as 0.5 / 2 * 48000.
        double expectedFrames = seconds / c.pitch * c.mixerRate;
        EXPECT_NEAR(static_cast<double>(span.last - span.first), expectedFrames, 2.0);
        EXPECT_NEAR(frequency(out, span, c.mixerRate), freq * c.pitch, 0.01 * freq * c.pitch);
        EXPECT_FALSE(mixer.isPlaying(voice));
    }
}

TEST(Mixer, ResamplingInterpolatesBetweenSamples) {
    ClipData ramp{"ramp", 48000, {}};
    for (int i = 0; i < 50; ++i) ramp.samples.push_back(0.01f * i);
    Mixer mixer(test::contentSounds());
    // Half pitch reads every other frame midway between two samples: frame 1 is the mean of 0 and
    // 0.01, that is 0.005.
    mixer.play(ramp, 1.0f, 0.5f);
    std::vector<float> out = render(mixer, 100);
    // Stops at frame 97, position 48.5, the last one between two samples of the ramp; beyond
    // sample 49 there is nothing to interpolate towards.
    for (int i = 0; i < 98; ++i) EXPECT_NEAR(out[i], 0.005f * i, 1e-6f) << "frame " << i;
}

TEST(Mixer, OverlappingOneShotsSum) {
    Mixer mixer(test::contentSounds());
    mixer.play(constant(0.2f, 1000), 1.0f, 1.0f);
    mixer.play(constant(0.3f, 1000), 1.0f, 1.0f, 100.0 / 48000);
    mixer.play(constant(0.1f, 500), 0.5f, 1.0f, 200.0 / 48000);
    std::vector<float> out = render(mixer, 1300);
    for (int i = 0; i < 1300; ++i) {
        // The third clip plays at half volume, so 0.1 counts as 0.05. Where all three overlap,
        // frames 200 to 699, the sum is 0.55 and must come through unchanged by the limiter.
        float expected = (i < 1000 ? 0.2f : 0) + (i >= 100 && i < 1100 ? 0.3f : 0) +
                         (i >= 200 && i < 700 ? 0.05f : 0);
        ASSERT_NEAR(out[i], expected, 1e-6f) << "frame " << i;
    }
}

struct DelayCase {
    int renderedBefore;
    double delaySeconds;
    int block;
    std::size_t firstFrame;  // counted from the first frame rendered after play()
};

TEST(Mixer, DelayedPlayStartsAtTheRightFrame) {
    // The delay counts from play(), not from the mixer's first frame, hence the cases that render
    // beforehand. Starts also fall inside a block: 480 is 224 frames into the second block of 256.
    // A negative delay means at once.
    const DelayCase cases[] = {
        {0, 0.0, 256, 0},        {0, 0.01, 256, 480}, {1000, 0.25, 100, 12000},
        {333, 0.5, 4096, 24000}, {0, -1.0, 256, 0},   {0, 1.0 / 48000, 1, 1},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delaySeconds << " after "
                                        << c.renderedBefore << " frames, blocks of " << c.block);
        Mixer mixer(test::contentSounds());
        render(mixer, c.renderedBefore);
        int voice = mixer.play(constant(0.25f, 300), 1.0f, 1.0f, c.delaySeconds);
        EXPECT_TRUE(mixer.isPlaying(voice)) << "waiting for its delay counts as playing";
        // 300 frames of clip and 300 of silence after the start, so a clip that runs on too long
        // is seen.
        std::vector<float> out = render(mixer, static_cast<int>(c.firstFrame) + 600, c.block);
        Span span = sounding(out);
        EXPECT_EQ(span.first, c.firstFrame);
        EXPECT_EQ(span.last, c.firstFrame + 300);
        EXPECT_FALSE(mixer.isPlaying(voice));
    }
}

TEST(Mixer, CachedClipPlaysBackExactly) {
    Mixer mixer(test::contentSounds());
    const ClipData* clip = mixer.clip("button");  // quiet enough to pass the limiter untouched
    ASSERT_NE(clip, nullptr);
    // The same pointer must come back, since a second synthesis would give another object.
    EXPECT_EQ(mixer.clip("button"), clip) << "synthesized once";
    // At volume 1 and pitch 1 neither gain nor interpolation may alter a sample, which is why the
    // comparison below is exact.
    mixer.play(*clip, 1.0f, 1.0f);
    std::vector<float> out = render(mixer, static_cast<int>(clip->samples.size()) + 10);
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        ASSERT_EQ(out[i], clip->samples[i]) << "frame " << i;
}

TEST(Mixer, UnknownClipNameIsAnError) {
    Mixer mixer(test::contentSounds());
    LogCapture log;
    // "fire" is a known clip, but a name with a path in front is not reduced to it; the error has
    // to quote the name as asked for.
    EXPECT_EQ(mixer.clip("sounds/fire"), nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("sounds/fire"), std::string::npos);
}

TEST(Mixer, ClipThatIsNotCachedIsCopiedSoTheCallerMayDropIt) {
    Mixer mixer(test::contentSounds());
    {
        ClipData temporary = constant(0.4f, 200);
        mixer.play(temporary, 1.0f, 1.0f, 100.0 / 48000);
        // Silences the caller's samples while the voice is still waiting. A mixer that read them
        // later would render only zeros, and the span would be {0, 0} instead of 100 to 300.
        temporary.samples.assign(200, 0.0f);
    }
    Span span = sounding(render(mixer, 400));
    EXPECT_EQ(span.first, 100u);
    EXPECT_EQ(span.last, 300u);
}

TEST(Mixer, MasterVolumeScalesAndIsClamped) {
    const struct {
        float set, expected;
    } cases[] = {{1.0f, 1.0f}, {0.5f, 0.5f}, {0.25f, 0.25f},
                 {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Mixer mixer(test::contentSounds());
        mixer.setMasterVolume(c.set);
        EXPECT_EQ(mixer.masterVolume(), c.expected);
        mixer.play(constant(0.6f, 100), 1.0f, 1.0f);
        // 0.6 at full volume is expected back as 0.6, so this level must stay below the limiter's
        // reach. Without clamping, the 1.5 case would give 0.9.
        for (float s : render(mixer, 100)) ASSERT_FLOAT_EQ(s, 0.6f * c.expected);
    }
}

TEST(Mixer, MasterVolumeThatIsNotANumberIsIgnored) {
    Mixer mixer(test::contentSounds());
    // A value other than 0 or 1 tells an ignored request apart from one that resets or clamps the
    // volume.
    mixer.setMasterVolume(0.5f);
    LogCapture log;
    mixer.setMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mixer.masterVolume(), 0.5f);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST(Mixer, LoudMixesAreLimitedNotClipped) {
    float previous = 0;
    for (int voices : {1, 2, 3, 4, 40}) {
        SCOPED_TRACE(voices);
        Mixer mixer(test::contentSounds());
        for (int v = 0; v < voices; ++v) mixer.play(constant(0.5f, 100), 1.0f, 1.0f);
        float level = render(mixer, 100)[50];
        EXPECT_LE(level, 1.0f);
        // Up to four voices, a raw sum of 2, the level must rise strictly. Forty voices sum to 20,
        // so close to the ceiling that a strict rise is not asked for, only the 0.99 checked after
        // the loop.
        if (voices <= 4) {
            EXPECT_GT(level, previous) << "more voices must still sound louder";
        }
        previous = level;
    }
    EXPECT_GT(previous, 0.99f);
}

// A one-second burst of each automatic gun at its scene's cadence, every report at full level
// and its pitch varied as the gun varies it, with the interface tapping over it at its own
// level: the mix keeps out of hard limiting.
TEST(Mixer, FullAutoBurstsKeepTheirHeadroom) {
    const struct {
        const char* gun;
        double secondsBetweenShots;
    } guns[] = {{"ak47", 0.1}, {"bush", 0.09}, {"master", 0.06}, {"glock", 0.055}};
    for (const auto& g : guns) {
        SCOPED_TRACE(g.gun);
        Mixer mixer(test::contentSounds());
        const ClipData* report = mixer.clip(voicedClip("fire", g.gun));
        ASSERT_NE(report, nullptr);
        const ClipData* tap = mixer.clip("ui tap");
        ASSERT_NE(tap, nullptr);
        // The whole burst is scheduled up front through delays, so one render covers it. At 0.1 s
        // that is 10 reports, at 0.055 s it is 19, the last at 0.99 s.
        for (int shot = 0; shot * g.secondsBetweenShots < 1.0; ++shot)
            mixer.play(*report, 1.0f, shot % 2 == 0 ? 0.97f : 1.03f, shot * g.secondsBetweenShots);
        for (double at : {0.25, 0.5, 0.75}) mixer.play(*tap, 0.5f, 1.0f, at);
        std::vector<float> out = render(mixer, 48000);
        float peak = 0;
        int overKnee = 0;
        for (float s : out) {
            peak = std::max(peak, std::fabs(s));
            if (std::fabs(s) > Mixer::kLimiterKnee) ++overKnee;
        }
        // The bound is 1 dB below full scale, about 0.891.
        EXPECT_LT(peak, std::pow(10.0f, -1.0f / 20));
        // Brief peaks over the knee are allowed: fewer than 240 of the 48000 frames.
        EXPECT_LT(static_cast<double>(overKnee) / static_cast<double>(out.size()), 0.005);
    }
}

TEST(Mixer, StopFadesOutQuicklyWithoutAJump) {
    Mixer mixer(test::contentSounds());
    int voice = mixer.play(constant(0.5f, 48000), 1.0f, 1.0f);
    render(mixer, 1000);
    mixer.stop(voice);
    // The voice counts as stopped at once, although its fade is still to be rendered.
    EXPECT_FALSE(mixer.isPlaying(voice));
    std::vector<float> out = render(mixer, 1000);
    for (std::size_t i = 1; i < out.size(); ++i)
        ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.5f / Mixer::kStopFadeFrames + 1e-6f);
    // The fade must begin near the old level of 0.5; the step check alone starts at the second
    // sample and would miss a drop at the very first one.
    EXPECT_GT(out[0], 0.45f);
    EXPECT_EQ(sounding(out).last, static_cast<std::size_t>(Mixer::kStopFadeFrames));
}

TEST(Mixer, StopDuringTheDelayKeepsItSilent) {
    Mixer mixer(test::contentSounds());
    int voice = mixer.play(constant(0.5f, 100), 1.0f, 1.0f, 0.01);
    render(mixer, 100);
    // The delay is 480 frames and 100 have passed. The 1000 rendered next run over the intended
    // start, so a voice that merely kept waiting would be heard.
    mixer.stop(voice);
    EXPECT_FALSE(mixer.isPlaying(voice));
    for (float s : render(mixer, 1000)) ASSERT_EQ(s, 0.0f);
}

TEST(Mixer, StopTouchesOnlyItsOwnVoice) {
    Mixer mixer(test::contentSounds());
    int a = mixer.play(constant(0.2f, 1000), 1.0f, 1.0f);
    int b = mixer.play(constant(0.3f, 1000), 1.0f, 1.0f);
    EXPECT_NE(a, b);
    mixer.stop(a);
    // -1 is what play() returns for a refused request, so stopping it must do no harm; the same
    // goes for an id that was not handed out here.
    mixer.stop(-1);
    mixer.stop(12345);
    EXPECT_FALSE(mixer.isPlaying(a));
    EXPECT_TRUE(mixer.isPlaying(b));
    std::vector<float> out = render(mixer, 1000);
    // By frame 500 the fade of the stopped voice must be over, leaving the other's 0.3 alone.
    EXPECT_NEAR(out[500], 0.3f, 1e-6f);
}

TEST(Mixer, WhenAllVoicesAreBusyTheOldestGivesWay) {
    Mixer mixer(test::contentSounds());
    std::vector<int> ids;
    // The bound is inclusive, so one voice more than the limit is started and the first has to
    // yield.
    for (int i = 0; i <= Mixer::kMaxVoices; ++i)
        ids.push_back(mixer.play(constant(0.01f, 1000), 1.0f, 1.0f));
    EXPECT_FALSE(mixer.isPlaying(ids.front()));
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(mixer.isPlaying(ids[i]));
    // By frame 5 the level equals exactly kMaxVoices clips, so the displaced voice no longer adds
    // to the mix.
    EXPECT_NEAR(render(mixer, 10)[5], 0.01f * Mixer::kMaxVoices, 1e-5f);
}

TEST(Mixer, BadRequestsPlayNothingAndSayWhy) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ClipData withNan = constant(0.5f, 100);
    // A single bad sample in the middle: checking the first or last one would not be enough to
    // refuse the clip.
    withNan.samples[50] = nan;
    const struct {
        const char* what;
        ClipData clip;
        float volume, pitch;
        double delay;
    } cases[] = {
        {"empty clip", constant(0.5f, 0), 1, 1, 0},
        {"zero pitch", constant(0.5f, 100), 1, 0, 0},
        {"negative pitch", constant(0.5f, 100), 1, -1, 0},
        {"NaN pitch", constant(0.5f, 100), 1, nan, 0},
        {"infinite pitch", constant(0.5f, 100), 1, inf, 0},
        {"negative volume", constant(0.5f, 100), -0.5f, 1, 0},
        {"NaN volume", constant(0.5f, 100), nan, 1, 0},
        {"infinite delay", constant(0.5f, 100), 1, 1, std::numeric_limits<double>::infinity()},
        {"NaN sample", withNan, 1, 1, 0},
        {"clip with no sample rate", constant(0.5f, 100, 0), 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer(test::contentSounds());
        LogCapture log;
        EXPECT_EQ(mixer.play(c.clip, c.volume, c.pitch, c.delay), -1);
        EXPECT_EQ(log.errors().size(), 1u);
        // Callers can keep the returned -1 and ask about it like any other id.
        EXPECT_FALSE(mixer.isPlaying(-1));
        for (float s : render(mixer, 200)) ASSERT_EQ(s, 0.0f);
    }
}

TEST(Mixer, GameThreadAndAudioThreadCanWorkAtOnce) {
    Mixer mixer(test::contentSounds());
    const ClipData* clip = mixer.clip("lever");
    ASSERT_NE(clip, nullptr);
    std::atomic<bool> done = false;
    std::thread audio([&] {
        std::vector<float> buffer(2 * 128);
        while (!done) {
            mixer.render(buffer.data(), 128);
            // Written as <= inside ASSERT_TRUE so that a sample that is not a number fails as
            // well. A failed assertion returns from the lambda, which ends the thread and still
            // lets join() succeed.
            for (float s : buffer) ASSERT_TRUE(std::fabs(s) <= 1.0f);
        }
    });
    std::vector<int> ids;
    for (int i = 0; i < 2000; ++i) {
        ids.push_back(mixer.play(*clip, 0.8f, 0.5f + 0.001f * (i % 1000), 0.001 * (i % 7)));
        // Picks an id from the middle of the list, which may be playing, waiting, finished or
        // displaced by then; stop() has to accept each of these while the other thread renders.
        if (i % 3 == 0) mixer.stop(ids[ids.size() / 2]);
        mixer.setMasterVolume(0.5f + 0.5f * static_cast<float>(i % 2));
    }
    for (int id : ids) mixer.stop(id);
    done = true;
    // Joined before the renders below, so that two threads do not call render() at the same time.
    audio.join();
    for (int id : ids) EXPECT_FALSE(mixer.isPlaying(id));
    // Uses up the fades that the stops above may have left, after which the output must be exactly
    // zero.
    render(mixer, Mixer::kStopFadeFrames);
    for (float s : render(mixer, 256)) ASSERT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace sl
