/*
 * Reads particle bursts from content, fires them after their delays, then moves and draws the
 * particles. play() fires bursts without a delay at once and leaves the other waits in
 * pendingDelays_, which onFrame counts down before it moves and ages the particles. Each particle
 * keeps a pointer to its burst, from which draw takes the sprite, colour and fade. draw also
 * readies burst sprites while no particle flies.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/content/Registry.h"
#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace sl {

SL_COMPONENT(ParticleEmitter);

namespace {
// A single number gives a range with equal ends, so 3 reads as 3 to 3; a pair is kept in the order
// given. `out` is left alone on failure.
bool readRange(const nlohmann::json& v, Vec2& out) {
    if (v.is_number()) return out = {v.get<float>(), v.get<float>()}, true;
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        return out = {v[0].get<float>(), v[1].get<float>()}, true;
    return false;
}

// Keys left out keep ParticleBurst's defaults. The first unknown key or wrong value ends the
// reading, possibly with other fields of `b` already written, so the caller passes a burst it can
// throw away.
bool readBurst(const nlohmann::json& j, ParticleBurst& b, std::string& error) {
    if (!j.is_object()) return error = "a burst is an object", false;
    for (auto& [key, v] : j.items()) {
        bool ok = true;
        if (key == "count")
            ok = v.is_number_integer() && (b.count = v.get<int>()) >= 0;
        else if (key == "delay")
            ok = v.is_number() && (b.delay = v.get<float>(), true);
        else if (key == "speed")
            ok = readRange(v, b.speed);
        else if (key == "angle")
            ok = readRange(v, b.angle);
        else if (key == "lifetime")
            ok = readRange(v, b.lifetime);
        else if (key == "size")
            ok = readRange(v, b.size);
        else if (key == "gravity")
            ok = v.is_number() && (b.gravity = v.get<float>(), true);
        else if (key == "growth")
            ok = v.is_number() && (b.growth = v.get<float>(), true);
        else if (key == "spin")
            ok = v.is_number() && (b.spin = v.get<float>(), true);
        else if (key == "fade")
            ok = v.is_number() && (b.fade = v.get<float>()) > 0 && b.fade <= 1;
        else if (key == "attached")
            ok = v.is_boolean() && (b.attached = v.get<bool>(), true);
        else if (key == "sprite")
            ok = v.is_string() && (b.sprite = v.get<std::string>(), true);
        else if (key == "color") {
            std::string e;
            ok = readColor(v, b.color, e);
        } else {
            error = "unknown burst field \"" + key + "\"";
            return false;
        }
        if (!ok) return error = "burst field \"" + key + "\" has a wrong value", false;
    }
    return true;
}
}  // namespace

void ParticleEmitter::describe(Fields& f) {
    f.field("playbackSpeed", playbackSpeed);
    f.custom("bursts", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_array()) return error = "expected a list of bursts", false;
        // Read into a local list first, so one bad burst leaves the emitter's present bursts as
        // they were.
        std::vector<ParticleBurst> read;
        for (auto& j : v) {
            ParticleBurst b;
            if (!readBurst(j, b, error)) return false;
            read.push_back(b);
        }
        bursts = std::move(read);
        return true;
    });
    f.op("Play", [this] { play(); });
    f.op("Stop", [this] { stop(); });
}

// Calling it again starts the waits anew, while particles already in flight stay.
void ParticleEmitter::play() {
    ++playCount_;
    pendingDelays_.assign(bursts.size(), 0);
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        if (bursts[i].delay <= 0) {
            emit(bursts[i]);
            pendingDelays_[i] = -1;
        } else {
            pendingDelays_[i] = bursts[i].delay;
        }
    }
}

// With no waits left onFrame has nothing to fire, and isPlaying turns false once the last particle
// is gone.
void ParticleEmitter::stop() {
    pendingDelays_.clear();
}

bool ParticleEmitter::isPlaying() const {
    if (!particles_.empty()) return true;
    for (float d : pendingDelays_)
        if (d >= 0) return true;
    return false;
}

// Stores the address of `b` in each particle, so it needs the element of `bursts` itself; a
// temporary copy would leave the particles pointing at nothing.
void ParticleEmitter::emit(const ParticleBurst& b) {
    Vec3 origin = transform().position();
    Quat turn = transform().rotation();
    // A mirrored emitter (a flipped gun's muzzle) sends its free particles out as in the mirror.
    const bool mirrored = transform().lossyScale().x < 0;
    for (int i = 0; i < b.count; ++i) {
        float a = Random::range(b.angle.x, b.angle.y) * std::numbers::pi_v<float> / 180;
        float v = Random::range(b.speed.x, b.speed.y);
        Particle p;
        Vec3 velocity{std::cos(a) * v, std::sin(a) * v, 0};
        p.position = b.attached ? Vec3{} : origin;
        if (b.attached) {
            p.velocity = velocity;
        } else if (mirrored) {
            // transformPoint mirrors but also scales, so the result is brought back to speed v.
            // For an unturned emitter scaled by -2 across, speed 3 along +x becomes (-6, 0), and
            // times 3/6 gives (-3, 0). A zero speed has no length to divide by.
            Vec3 out = transform().transformPoint(velocity) - origin;
            float length = std::hypot(out.x, out.y);
            p.velocity = length > 0 ? out * (v / length) : Vec3{};
        } else {
            p.velocity = turn.rotate(velocity);
        }
        // Kept above zero because draw divides the age by it.
        p.lifetime = std::max(0.01f, Random::range(b.lifetime.x, b.lifetime.y));
        p.size = Random::range(b.size.x, b.size.y);
        p.growth = b.growth;
        p.spin = b.spin * (Random::range(0, 2) ? 1.0f : -1.0f);
        p.gravity = b.gravity;
        p.burst = &b;
        particles_.push_back(p);
    }
}

void ParticleEmitter::onFrame() {
    float dt = Time::delta() * playbackSpeed;
    // Runs before the particle loop, so particles fired here already move by this frame's dt.
    for (std::size_t i = 0; i < pendingDelays_.size() && i < bursts.size(); ++i) {
        if (pendingDelays_[i] < 0) continue;
        pendingDelays_[i] -= dt;
        if (pendingDelays_[i] <= 0) {
            emit(bursts[i]);
            pendingDelays_[i] = -1;
        }
    }
    for (Particle& p : particles_) {
        p.age += dt;
        // Gravity pulls along y of the space the particle lives in, which for an attached one
        // turns with the emitter.
        p.velocity.y -= p.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.growth * dt);
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::draw(const Camera& camera, DrawList& list) const {
    const Transform& t = transform();
    // Particles turn with their emitter and mirror with it, as a flipped gun's flash does.
    float turn = t.eulerAngles().z;
    float mirror = t.lossyScale().x < 0 ? -1.0f : 1.0f;
    // Where a particle of `sprite` shows, `size` across and turned by `degrees`.
    auto quadOf = [&](const Sprite* sprite, Vec3 at, float size, float degrees) {
        Vec2 half{size / 2, size / 2};
        // `size` is the width and the height follows the sprite's proportions: size 2 with a 64 by
        // 32 rect gives half extents 1 and 0.5. Without a sprite it stays square.
        if (sprite && sprite->rect.width > 0) half.y *= sprite->rect.height / sprite->rect.width;
        float a = (turn + degrees) * std::numbers::pi_v<float> / 180;
        Vec2 ax{std::cos(a) * half.x * mirror, std::sin(a) * half.x * mirror};
        Vec2 ay{-std::sin(a) * half.y, std::cos(a) * half.y};
        Vec2 c = at.xy();
        Quad world{c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay};
        Quad q;
        for (int i = 0; i < 4; ++i)
            q[i] = camera.worldToScreen({world[i].x, world[i].y, at.z}).xy();
        return q;
    };
    for (const Particle& p : particles_) {
        const ParticleBurst* b = p.burst;
        if (!b || p.size <= 0) continue;
        const Sprite* sprite = b->sprite.empty() ? nullptr : Resources::sprite(b->sprite);
        Vec3 at = b->attached ? t.transformPoint(p.position) : p.position;
        Quad q = quadOf(sprite, at, p.size, p.rotation);
        // Full strength for the first part of its life, then fading out.
        Color color = b->color;
        // With fade 0.6 and a lifetime of 1, age 0.4 gives 0.6/0.6, full strength, and age 0.7
        // gives 0.3/0.6, half.
        color.a *= clamp01((1 - p.age / p.lifetime) / b->fade);
        // A burst without a sprite shows soft round dots.
        std::size_t before = list.commands.size();
        if (sprite)
            list.sprite(sprite, q, color);
        else
            list.quad({}, q, {0, 0}, {1, 1}, color);
        // The size check keeps the flag off an earlier command, should the call above add none.
        if (list.commands.size() > before) list.commands.back().changing = true;
    }
    // Each burst's sprite stays ready at the sizes its particles pass through, so no frame of
    // a burst waits for it to be rasterized: from the smallest to the largest a particle can
    // grow to, a step apart that keeps every size between within the quarter octave at which
    // a backend's texture stands in for a nearby size.
    constexpr float kStep = 1.35f;  // a little under half an octave
    for (const ParticleBurst& b : bursts) {
        if (b.sprite.empty()) continue;
        const Sprite* sprite = Resources::sprite(b.sprite);
        float grown = b.growth * b.lifetime.y;
        float largest = std::max(b.size.y, b.size.y + grown);
        // largest / 16 limits the loop to at most eleven sizes however small the particles get,
        // and 1e-4 keeps it from running for a burst whose sizes are zero.
        float smallest = std::max({b.size.x + std::min(0.0f, grown), largest / 16, 1e-4f});
        // Goes on to a size at or below the smallest, so that one too lies within the readied
        // sizes. Sizes 0.2 to 0.4 without growth ready about 0.4, 0.296, 0.219 and 0.163, stopping
        // below 0.148.
        for (float size = largest; size > smallest / kStep; size /= kStep)
            list.prepare(sprite, quadOf(sprite, t.position(), size, 0), b.color);
    }
}

}  // namespace sl
