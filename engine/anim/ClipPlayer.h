#pragma once
// Named keyframe clips on an object's descendants. A clip keeps its own time: stopping rewinds
// every clip to 0, playing a clip goes on from its time, and a clip that ends without looping
// keeps its last pose and rewinds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Quat.h"

namespace sl {

struct ClipTrack {
    enum class Property {
        Position,
        Rotation,
        Scale,
        Active,
        AnchoredPosition,
        Alpha,
        BlocksRaycasts
    };
    std::string path;  // below the player's object; empty: the object itself
    Property property = Property::Position;
    std::vector<float> times;
    // rotation: degrees about x, y, z; active and blocksRaycasts: x > 0.5; alpha: x (these two
    // are the target's CanvasGroup's)
    std::vector<Vec3> values;
};

struct ClipEvent {
    float time;
    CallBinding call;  // its target is relative to the player's object
    std::string targetPath;
};

struct Clip {
    std::string name;
    float length = 1;
    float speed = 1;
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;
    // Playback state.
    float time = 0;
    bool playing = false;
};

class ClipPlayer : public Component {
  public:
    void describe(Fields& f) override;
    void onCreate() override;
    void onFrame() override;

    // Plays the named clip from its current time and stops the others; false if no such clip.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    Clip* clip(std::string_view name);
    void setSpeed(std::string_view name, float speed);
    void setTime(std::string_view name, float time);
    // Sets the pose of a clip at a time without playing it.
    void sample(Clip& clip, float time);
    // The names of the clips played since the scene started, in order: a record for tests.
    const std::vector<std::string>& history() const { return history_; }

    std::vector<Clip> clips;
    std::string playOnCreate;

  private:
    void fireEvents(Clip& clip, float from, float to);
    std::vector<std::string> history_;
};

}  // namespace sl
