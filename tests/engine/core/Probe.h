#pragma once
// A component for engine tests: records every lifecycle step it sees, and runs frame tasks
// that record their steps, so tests can read the exact order of a frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"

namespace sl::test {

class Probe : public Component {
  public:
    static std::vector<std::string>& journal();

    void describe(Fields& f) override;
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onSetup() override { note("setup"); }
    void onFrame() override;
    void onAfterFrame() override { note("after"); }
    void onPhysicsStep() override { note("physics"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void note(const std::string& what);
    // Records "task step N" each frame, `steps` times.
    FrameTask countSteps(int steps);

    std::string label = "probe";
    int frames = 0;
    bool quiet = false;  // records nothing (benchmarks)
    std::function<void()> everyFrame;
};

}  // namespace sl::test
