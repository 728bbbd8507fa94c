#pragma once
#include <string>

#include "engine/core/Component.h"

namespace sl {

// A sound source on a scene object: its clip, volume and pitch; plays, one-shots that
// overlap, delayed plays.
class SoundSource : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override;

    void play();
    void playOneShot(float volumeScale);
    void playDelayed(float seconds);
    void stop();
    bool isPlaying() const;

    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool playOnCreate = false;

  private:
    double playingUntil_ = -1;
};

}  // namespace sl
