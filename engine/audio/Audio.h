#pragma once
// The engine's sound service: the master volume, delayed plays timed by the frame loop, a
// record of every play for tests, and the output device the backend attaches (none headless).
#include <string>
#include <vector>

namespace sl {

struct SoundPlay {
    long frame;
    double time;         // real time at which the sound started
    std::string source;  // path of the sound source's object
    std::string clip;
    float volume;
    float pitch;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void play(const std::string& clip, float volume, float pitch) = 0;
    virtual void setMasterVolume(float volume) = 0;
};

class Audio {
  public:
    static float masterVolume();
    static void setMasterVolume(float volume);

    void setOutput(AudioOutput* output);
    // Starts `clip` now, or after `delay` seconds of real time.
    void play(const std::string& source, const std::string& clip, float volume, float pitch,
              double delay = 0);
    void update();  // starts the delayed plays that are due
    // Length of a clip at pitch 1, seconds; 0 for an unknown clip.
    static float clipLength(const std::string& clip);

    const std::vector<SoundPlay>& plays() const { return plays_; }
    int count(const std::string& clip) const;
    void clearRecord() { plays_.clear(); }

  private:
    struct Pending {
        double due;
        SoundPlay play;
    };
    void start(const SoundPlay& p);
    AudioOutput* output_ = nullptr;
    float master_ = 1;
    std::vector<SoundPlay> plays_;
    std::vector<Pending> pending_;
};

}  // namespace sl
