/*
 * Takes requests for sounds, records each one as it starts and passes it to the output if one is
 * attached. Plays with a delay wait in pending_ until an update() finds them due, so nothing
 * delayed sounds without those calls. The master volume is held here even with no output, and
 * setOutput() hands it to a new one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <map>

#include "engine/audio/Synth.h"
#include "engine/core/Current.h"
#include "engine/core/Time.h"

namespace sl {

float Audio::masterVolume() {
    return Current<Audio>::get().master_;
}

void Audio::setMasterVolume(float volume) {
    Audio& a = Current<Audio>::get();
    a.master_ = std::clamp(volume, 0.0f, 1.0f);
    if (a.output_) a.output_->setMasterVolume(a.master_);
}

void Audio::setOutput(AudioOutput* output) {
    output_ = output;
    if (output_) output_->setMasterVolume(master_);
}

void Audio::play(const std::string& source, const std::string& clip, float volume, float pitch,
                 double delay, const std::string& voice) {
    SoundPlay p{Time::frame(), Time::realTime(), source, clip, volume, pitch, voice};
    if (delay > 0)
        pending_.push_back({Time::realTime() + delay, p});
    else
        start(p);
}

void Audio::start(const SoundPlay& p) {
    // Counted under the plain clip name, whatever the voice; the count goes on after old plays
    // drop out of recent_.
    ++counts_[p.clip];
    if (recent_.size() == kRecentPlays) recent_.pop_front();
    recent_.push_back(p);
    if (output_) output_->play(voicedClip(p.clip, p.voice), p.volume, p.pitch);
}

void Audio::update() {
    double now = Time::realTime();
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        if (p.due > now + 1e-9) return false;
        due.push_back(p);
        return true;
    });
    for (Pending& p : due) {
        // Stamped again, since the play still carries the frame and time of the request.
        p.play.frame = Time::frame();
        p.play.time = now;
        start(p.play);
    }
}

float Audio::clipLength(const std::string& clip) {
    if (auto it = lengths_.find(clip); it != lengths_.end()) return it->second;
    const SoundRecipe* recipe = sounds_.find(clip);
    // Unknown clips are cached too, as 0.
    return lengths_[clip] = recipe ? recipe->seconds * recipe->pace : 0.0f;
}

int Audio::count(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void Audio::clearRecord() {
    recent_.clear();
    counts_.clear();
}

}  // namespace sl
