#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/Sounds.h"

namespace sl {
namespace {

// Chooses SDL's audio driver for one test and restores the previous choice after it.
class SdlAudioTest : public testing::Test {
  protected:
    void useDriver(const char* name) { SDL_SetHint(SDL_HINT_AUDIODRIVER, name); }
    void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
};

TEST_F(SdlAudioTest, NoDeviceMeansOneInformationLineAndSilence) {
    useDriver("no-such-driver");
    Mixer mixer(test::contentSounds());
    LogCapture log;
    SdlAudio audio(mixer);
    EXPECT_FALSE(audio.isOpen());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    // The game goes on using the mixer as if it were heard.
    int voice = mixer.play(*mixer.clip("button"), 1.0f, 1.0f);
    EXPECT_TRUE(mixer.isPlaying(voice));
}

TEST_F(SdlAudioTest, AsTheEngineOutputItPlaysClipsByName) {
    useDriver("no-such-driver");  // this test renders the mixer itself
    Mixer mixer(test::contentSounds());
    SdlAudio audio(mixer);
    AudioOutput& output = audio;
    output.setMasterVolume(0.5f);
    EXPECT_EQ(mixer.masterVolume(), 0.5f);
    output.play("button", 1.0f, 1.0f);
    const ClipData* button = mixer.clip("button");
    std::vector<float> out(2 * button->samples.size());
    mixer.render(out.data(), static_cast<int>(button->samples.size()));
    for (std::size_t i = 0; i < button->samples.size(); ++i)
        ASSERT_FLOAT_EQ(out[2 * i], 0.5f * button->samples[i]) << "frame " << i;

    LogCapture log;
    output.play("sounds/button", 1.0f, 1.0f);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(SdlAudioTest, DummyDeviceRendersTheMixer) {
    useDriver("dummy");
    Mixer mixer(test::contentSounds());
    LogCapture log;
    SdlAudio audio(mixer);
    ASSERT_TRUE(audio.isOpen()) << (log.lines().empty() ? "" : log.lines()[0].text);
    EXPECT_TRUE(log.lines().empty());
    int voice = mixer.play(*mixer.clip("lever"), 1.0f, 1.0f);
    // The device thread plays the 0.1 s clip to its end; the deadline only guards a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (mixer.isPlaying(voice) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer.isPlaying(voice));
}

TEST_F(SdlAudioTest, DeviceClosesBeforeItsMixerGoes) {
    useDriver("dummy");
    for (int i = 0; i < 3; ++i) {
        Mixer mixer(test::contentSounds());
        SdlAudio audio(mixer);
        mixer.play(*mixer.clip("fire"), 1.0f, 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace
}  // namespace sl
