#pragma once
// A sound source on a scene object: its clip, volume and pitch; plays, one-shots that
// overlap, delayed plays.
#include <string>

#include "engine/core/Component.h"

namespace sl {

class SoundSource : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override;

    void play();
    // `pitchScale` multiplies the source's pitch for this play only.
    void playOneShot(float volumeScale, float pitchScale = 1);
    void playDelayed(float seconds);
    void stop();
    bool isPlaying() const;

    std::string clip;
    // The clip's voice for this source ("ak47" makes "fire" sound as "fire/ak47"); none plays
    // the plain clip. Plays are recorded under the plain clip name.
    std::string voice;
    float volume = 1;
    float pitch = 1;
    bool playOnCreate = false;

  private:
    double playingUntil_ = -1;
};

}  // namespace sl
