#pragma once
// A real gun scene for the action's tests: the firing tests' GunScene plus the chambered round,
// the ejections, the slider's rest and a wait for a condition.
#include <functional>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/gun/GunScene.h"

namespace gun_test {

class ActionScene : public GunScene {
  public:
    explicit ActionScene(const std::string& gun, void (*beforeLoad)(sl::test::Play&) = nullptr)
        : GunScene(gun, {}, beforeLoad), round(p().engine().world().findWithTag("bullet")) {
        EXPECT_TRUE(round) << gun << " has a chambered round";
    }

    float sliderX() { return sliderT().localPosition().x; }
    float rest() { return rep().RepOffSetX; }
    bool roundShown() { return round->activeSelf(); }
    sl::Vec3 roundAt() { return round->transform().localPosition(); }
    int ejected() {
        return p()
            .engine()
            .world()
            .findWithTag("eject bullet")
            ->getComponent<sl::ParticleEmitter>()
            ->playCount();
    }
    int sound(const char* clip) { return p().audio().count(clip); }
    // The gun as its last round leaves it: not ready, the fire button off.
    void makeNotReady() {
        shot().readyToFire = false;
        p().component<sl::Button>("Controls/Fire Button").interactable = false;
    }
    // Runs frames until `done` holds (at most `limit` seconds); the game seconds it took.
    double secondsUntil(const std::function<bool()>& done, double limit = 5) {
        double from = sl::Time::gameTime();
        while (!done() && sl::Time::gameTime() - from < limit) p().frames(1);
        return sl::Time::gameTime() - from;
    }

    sl::GameObject* round;  // the chambered round, found while it shows
};

}  // namespace gun_test
