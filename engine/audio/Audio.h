#pragma once
// The engine's sound service: the master volume, delayed plays timed by the frame loop, a
// bounded record of the plays for tests, and the output device the backend attaches (none
// headless).
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundBook.h"

namespace sl {

struct SoundPlay {
    long frame;
    double time;         // real time at which the sound started
    std::string source;  // path of the sound source's object
    std::string clip;
    float volume;
    float pitch;
    std::string voice;  // the clip's voice, if any: what sounded is voicedClip(clip, voice)
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void play(const std::string& clip, float volume, float pitch) = 0;
    virtual void setMasterVolume(float volume) = 0;
};

class Audio {
  public:
    explicit Audio(SoundBook sounds) : sounds_(std::move(sounds)) {}

    // The recipes of every clip; an output's mixer makes its clips from them.
    const SoundBook& sounds() const { return sounds_; }

    static float masterVolume();
    static void setMasterVolume(float volume);

    void setOutput(AudioOutput* output);
    // Starts `clip` now, or after `delay` seconds of real time.
    void play(const std::string& source, const std::string& clip, float volume, float pitch,
              double delay = 0, const std::string& voice = {});
    void update();  // starts the delayed plays that are due
    // Length of a clip at pitch 1, seconds; 0 for an unknown clip.
    float clipLength(const std::string& clip);

    // The record, for tests and scripts: how often each clip started, and the most recent
    // plays (at most kRecentPlays, oldest first), so a long session keeps no more than that.
    static constexpr std::size_t kRecentPlays = 256;
    const std::deque<SoundPlay>& plays() const { return recent_; }
    int count(std::string_view clip) const;
    void clearRecord();

  private:
    struct Pending {
        double due;
        SoundPlay play;
    };
    void start(const SoundPlay& p);
    SoundBook sounds_;
    std::map<std::string, float, std::less<>> lengths_;
    AudioOutput* output_ = nullptr;
    float master_ = 1;
    std::deque<SoundPlay> recent_;
    std::map<std::string, int, std::less<>> counts_;
    std::vector<Pending> pending_;
};

}  // namespace sl
