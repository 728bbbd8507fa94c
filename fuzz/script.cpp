// Any bytes as a player script: a script that does not parse names its file and line; one that
// parses is played on the real content, within a budget of frames so that long waits end, and
// fails, if it fails, with its file and line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/headless/Script.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/Require.h"

namespace {

constexpr int kFrameBudget = 120;

// Kept across scene loads: asks the engine to quit once the budget is spent, which ends the
// script's waits and the script itself.
class FrameBudget : public sl::Component {
  public:
    explicit FrameBudget(sl::Engine& engine) : engine_(engine) {}
    void onFrame() override {
        if (++frames_ >= kFrameBudget) engine_.requestQuit();
    }

  private:
    sl::Engine& engine_;
    int frames_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = sl::Script::parse(text, "fuzz.txt", error);
    if (!script) {
        Require(error.rfind("fuzz.txt:", 0) == 0, "a parse error that names no file");
        return 0;
    }
    FuzzEngine run;
    sl::Engine& engine = *run.engine;
    sl::GameObject& budget = engine.world().createObject("fuzz budget");
    budget.addComponent<FrameBudget>(engine);
    engine.world().keepAcrossLoads(budget);
    engine.world().loadScene("smoke");
    engine.step();
    if (!script->run(engine, error))
        Require(error.rfind("fuzz.txt:", 0) == 0, "a failed line that names no file");
    return 0;
}
