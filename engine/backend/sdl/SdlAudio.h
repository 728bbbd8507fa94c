#pragma once
// The sound card end of the mixer: an SDL audio device (float stereo at the mixer's rate) whose
// callback renders the mixer. With no usable device the game runs on in silence. As the engine's
// audio output it plays clips by name through the mixer.
#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/audio/Mixer.h"

namespace sl {

class SdlAudio : public AudioOutput {
  public:
    // The mixer must outlive this object: the device thread renders it until the destructor.
    explicit SdlAudio(Mixer& mixer);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool isOpen() const { return device_ != 0; }

    // A name no clip has is an error line and plays nothing.
    void play(const std::string& clip, float volume, float pitch) override;
    void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }

  private:
    static void callback(void* mixer, Uint8* stream, int bytes);

    Mixer& mixer_;
    bool subsystem_ = false;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace sl
