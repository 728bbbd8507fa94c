#pragma once
// A drill's progress toward its goal, on the line under the drill's title: what to do now and
// how far it has come (on the `count` label beside it), then that it is done and, the first
// time, which drill that unlocked ("UnlockLevel", as a video unlocks one). The goals:
// "fire and refill" (fire the gun's full load, then load it full again), "semi" (`needed`
// shots in semi-automatic) and "clear" (`needed` malfunctions cleared).
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

class Malfunction;
class Shot;

class DrillGoal : public sl::Component {
  public:
    // Editor values.
    std::string goal;
    int needed = 5;   // shots or clearings, for "semi" and "clear"
    int unlocks = 0;  // the drill done opens, 0 for none
    sl::Text* count = nullptr;

    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onAfterFrame() override;

  private:
    enum class Goal { FireAndRefill, Semi, Clear };
    // The line's text key and the count beside it, for the drill's state now.
    void show(const char* key, int done, int of);
    void finish();

    Goal goal_ = Goal::Clear;
    Shot* shot_ = nullptr;
    Malfunction* jam_ = nullptr;
    sl::Text* label_ = nullptr;
    int seenShots_ = 0;
    int progress_ = 0;      // shots or clearings counted toward the goal
    bool emptied_ = false;  // "fire and refill": the full load is fired
    bool done_ = false;
};
