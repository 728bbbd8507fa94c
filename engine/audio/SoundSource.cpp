/*
 * Sends a scene object's clip, with its voice, volume and pitch, to the current Audio under the
 * object's path. Audio is not asked whether the sound still runs: play and playDelayed work out an
 * end time in playingUntil_, and isPlaying compares the clock with it. A one-shot leaves that time
 * alone, so isPlaying does not notice it.
 */
#include "engine/audio/SoundSource.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/Synth.h"
#include "engine/content/Registry.h"
#include "engine/core/Current.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"

namespace sl {

SL_COMPONENT(SoundSource);

void SoundSource::describe(Fields& f) {
    f.field("clip", clip);
    f.field("voice", voice);
    f.field("volume", volume);
    f.field("pitch", pitch);
    f.field("playOnCreate", playOnCreate);
    f.op("Play", [this] { play(); });
    f.op("Stop", [this] { stop(); });
}

void SoundSource::onCreate() {
    if (playOnCreate) play();
}

void SoundSource::play() {
    if (clip.empty()) return;
    Current<Audio>::get().play(gameObject().path(), clip, volume, pitch, 0, voice);
    // Pitch shortens the play: a clip of 1 second at pitch 2 ends after 0.5. The floor of 0.01
    // keeps a pitch of 0 from dividing by zero.
    playingUntil_ = Time::realTime() + Current<Audio>::get().clipLength(voicedClip(clip, voice)) /
                                           std::max(0.01f, std::fabs(pitch));
}

void SoundSource::playOneShot(float volumeScale, float pitchScale) {
    if (clip.empty()) return;
    Current<Audio>::get().play(gameObject().path(), clip, volume * volumeScale, pitch * pitchScale,
                               0, voice);
}

void SoundSource::playDelayed(float seconds) {
    if (clip.empty()) return;
    Current<Audio>::get().play(gameObject().path(), clip, volume, pitch, seconds, voice);
    playingUntil_ = Time::realTime() + seconds +
                    Current<Audio>::get().clipLength(voicedClip(clip, voice)) /
                        std::max(0.01f, std::fabs(pitch));
}

void SoundSource::stop() {
    playingUntil_ = -1;
}

bool SoundSource::isPlaying() const {
    return Time::realTime() < playingUntil_;
}

}  // namespace sl
