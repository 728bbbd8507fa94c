#pragma once
// The sound card end of the mixer: an SDL audio device (float stereo at the mixer's rate) whose
// callback renders the mixer. With no usable device the game runs on in silence.
#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace sl {

class SdlAudio {
  public:
    // The mixer must outlive this object: the device thread renders it until the destructor.
    explicit SdlAudio(Mixer& mixer);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return device_ != 0; }

  private:
    static void callback(void* mixer, Uint8* stream, int bytes);

    Mixer& mixer_;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace sl
