#pragma once
// A real gun scene played through the harness, with the lookups the firing tests share: the
// parts root, the trigger and the slider found as the scene provides them (by tag), and
// per-frame shot detection through the recorded fire sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateMachine.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Widgets.h"
#include "gun/Repertir.h"
#include "gun/Shot.h"
#include "tests/support/Play.h"

namespace gun_test {

class GunScene {
  public:
    explicit GunScene(const std::string& gun, sl::test::PlayOptions options = {},
                      void (*beforeLoad)(sl::test::Play&) = nullptr)
        : gun_(gun), play(std::make_unique<sl::test::Play>(options)) {
        if (beforeLoad) beforeLoad(*play);
        play->load(gun);
        EXPECT_EQ(play->log().errors(), std::vector<std::string>{}) << gun << " loads cleanly";
    }

    sl::test::Play& p() { return *play; }
    std::string parts() const { return gun_ + " parts"; }
    Shot& shot() { return play->component<Shot>(parts()); }
    Repertir& rep() { return play->component<Repertir>(parts()); }
    std::string tagged(const std::string& tag) {
        sl::GameObject* o = play->engine().world().findWithTag(tag);
        if (!o) throw std::runtime_error(gun_ + " has no object tagged " + tag);
        return o->path();
    }
    std::string trigger() { return tagged("tr"); }
    std::string slider() { return tagged("slider"); }
    sl::Transform& sliderT() { return play->object(slider()).transform(); }
    int fired() { return play->audio().count("fire") + play->audio().count("fire silence"); }
    int clicks() { return play->audio().count("no ammo"); }
    long frame() { return play->engine().clock().frame; }
    bool reloadPrompt() {
        return play->component<sl::StateMachine>("Controls/Reload Button")
            .getBool("ShowReloadButton");
    }
    bool fireButtonOn() { return play->component<sl::Button>("Controls/Fire Button").interactable; }
    // Runs frames one at a time for `seconds`, returning the frames in which a shot fired.
    std::vector<long> shotFrames(double seconds) {
        std::vector<long> frames;
        int n = static_cast<int>(seconds * play->engine().options().fps);
        for (int i = 0; i < n; ++i) {
            int before = fired();
            play->frames(1);
            if (fired() > before) frames.push_back(frame());
        }
        return frames;
    }
    // Waits until the gun has passed its start delay and any motion has ended.
    void settle(double seconds = 1.5) { play->advance(seconds); }

  private:
    std::string gun_;
    std::unique_ptr<sl::test::Play> play;
};

// Steps the per-gun cases take before they look: as a player plays them.
inline void nothing(GunScene&) {}

inline void fireLast(GunScene& g) {
    g.settle();
    g.shot().countt = 1;
    g.p().tap(g.trigger());
    g.p().advance(0.5);
}

inline void emptyThenReload(GunScene& g) {
    fireLast(g);
    g.p().tap("Controls/Reload Button");
    g.p().advance(2.5);
}

inline void lockWithLever(GunScene& g) {
    for (int click = 0; click < 2; ++click) {
        g.p().tap("Controls/Fire Mode Button");
        g.p().advance(0.5);
    }
}

inline void inEnglish(sl::test::Play& play) {
    play.engine().preferences().setString("lang", "en");
}

}  // namespace gun_test
