#pragma once
// Mixes one-shot voices into interleaved stereo float frames. The game thread starts and stops
// voices; the audio device's thread calls render(). One mutex guards the voices: render() holds
// it only for the mix itself and never allocates or frees memory while holding it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/audio/SoundBook.h"
#include "engine/audio/Synth.h"

namespace sl {

class Mixer {
  public:
    static constexpr int kMaxVoices = 48;
    // A stopped voice fades out over this many frames instead of cutting off with a click.
    static constexpr int kStopFadeFrames = 96;
    // The output passes untouched up to this level; above it the limiter bends it towards 1.
    static constexpr float kLimiterKnee = 0.8f;

    // Clips by name come from `sounds`, which must outlive the mixer. A rate outside
    // kMinSampleRate..kMaxSampleRate is an error; the mixer then runs at 48000.
    explicit Mixer(const SoundBook& sounds, int sampleRate = 48000);

    int sampleRate() const { return sampleRate_; }

    // Starts the clip `delaySeconds` after the first frame of the next render() (a negative delay
    // counts as none). `pitch` scales the playback rate: 2 sounds an octave higher and lasts half
    // as long. Clips from clip() are shared; any other clip is copied, so the caller may drop it.
    // Returns the voice id, or -1 (with an error line) for an empty clip, a pitch that is not
    // positive or a volume that is negative or not finite. When every voice is busy the one that
    // started first gives way.
    int play(const ClipData& clip, float volume, float pitch, double delaySeconds = 0);
    void stop(int voice);
    // True from play() until the voice ends or is stopped, including while it waits for its delay.
    bool isPlaying(int voice) const;

    // Clamped to [0, 1]; a value that is not a number is refused with an error line.
    void setMasterVolume(float volume);
    float masterVolume() const;

    // The clip of that name from the sound book, made on first use and kept for the mixer's
    // lifetime; nullptr, with an error line, for a name no clip has.
    const ClipData* clip(std::string_view name);

    // Overwrites `frames` stereo frames: the sum of the voices times the master volume, softly
    // limited so the output never leaves [-1, 1].
    void render(float* interleavedStereo, int frames);

  private:
    struct Voice {
        std::shared_ptr<const ClipData> clip;  // released only on the game thread
        int id = 0;
        bool active = false;
        int fadeLeft = 0;  // frames left of the stop fade; 0 while sounding normally
        std::int64_t startFrame = 0;
        double position = 0;  // in clip samples
        double step = 1;      // clip samples per output frame
        float gain = 1;
    };

    bool sounding(const Voice& v) const { return v.active && v.fadeLeft == 0; }
    Voice& freeSlot();

    const SoundBook& sounds_;
    const int sampleRate_;
    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    int nextId_ = 1;
    std::int64_t renderedFrames_ = 0;
    float masterVolume_ = 1;

    std::mutex cacheMutex_;
    std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> cache_;
};

}  // namespace sl
