/*
 * Feeds an SDL playback device from the mixer, which SDL pulls through a callback on its own audio
 * thread. If the subsystem or the device fails to start, device_ stays 0 and the object remains
 * usable.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <string>

#include "engine/core/Log.h"

namespace sl {

SdlAudio::SdlAudio(Mixer& mixer) : mixer_(mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::info(std::string("no audio device, playing silently: ") + SDL_GetError());
        return;
    }
    // Recorded apart from device_, so the destructor still quits the subsystem when only the
    // device failed to open.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 10 ms at 48 kHz: shots land close to the frame that fired them
    want.callback = &SdlAudio::callback;
    want.userdata = &mixer_;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        Log::info(std::string("no audio device, playing silently: ") + SDL_GetError());
        return;
    }
    // SDL opens devices paused; the callback starts running here.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::play(const std::string& clip, float volume, float pitch) {
    if (const ClipData* data = mixer_.clip(clip)) mixer_.play(*data, volume, pitch);
}

void SdlAudio::callback(void* mixer, Uint8* stream, int bytes) {
    // Bytes to stereo frames: 4096 bytes / (2 * 4) = 512.
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace sl
