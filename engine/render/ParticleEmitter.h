#pragma once
// Particles in bursts: what a burst is, and the emitter that flies and draws them.
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Color.h"
#include "engine/render/Drawable.h"

namespace sl {

// A burst of particles: how many, how they fly and how long they live. Emitted in the
// emitter's space (angles in degrees about its z, 0 along +x) and then left to fly in world
// space, unless `attached`: then they stay in the emitter's space and move with it, as a muzzle
// flash stays on a muzzle that kicks.
struct ParticleBurst {
    int count = 8;
    float delay = 0;
    Vec2 speed{1, 2}, angle{-15, 15}, lifetime{0.2f, 0.4f}, size{0.2f, 0.4f};
    float gravity = 0;  // world units per second squared, downwards
    float growth = 0;   // size change per second
    float spin = 0;     // degrees per second, sign random
    float fade = 0.6f;  // the last share of its life over which it fades out
    bool attached = false;
    std::string sprite;
    Color color;
};

struct Particle {
    Vec3 position, velocity;  // in world space, or the emitter's for an attached burst
    float age = 0, lifetime = 1, size = 1, growth = 0, rotation = 0, spin = 0, gravity = 0;
    const ParticleBurst* burst = nullptr;
};

// Plays content-defined bursts; its time runs at `playbackSpeed` times the game's.
class ParticleEmitter : public Drawable {
  public:
    void describe(Fields& f) override;
    void onFrame() override;
    void draw(const Camera& camera, DrawList& list) const override;

    void play();
    void stop();  // stops emitting; particles in flight live out their time
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    const std::vector<Particle>& particles() const { return particles_; }

    float playbackSpeed = 1;
    std::vector<ParticleBurst> bursts;

  private:
    void emit(const ParticleBurst& b);
    std::vector<Particle> particles_;
    std::vector<float> pendingDelays_;  // per burst: seconds until it fires, < 0 when done
    int playCount_ = 0;
};

}  // namespace sl
