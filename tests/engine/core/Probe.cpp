/*
 * Writes what happens to a probe into one journal as "label what" lines, and offers operations
 * that scenes can bind to by name. Lifecycle steps, operations and the frame task all go through
 * note(), so their order in the journal is the order in which they ran.
 */
#include "tests/engine/core/Probe.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/Messages.h"

namespace sl::test {

SL_COMPONENT(Probe);

// Shared by all probes and kept until the program ends, so entries of an earlier test remain until
// cleared.
std::vector<std::string>& Probe::journal() {
    static std::vector<std::string> j;
    return j;
}

void Probe::describe(Fields& f) {
    f.field("label", label);
    f.field("frames", frames);
    f.op("Ping", [this] { note("ping"); });
    f.op("RewardSuccess", [this] { note("reward"); });
    f.op("Say", [this](const std::string& arg) { note("say " + arg); });
    f.task("Count3", [this] { return countSteps(3); });
}

void Probe::note(const std::string& what) {
    if (!quiet) journal().push_back(label + " " + what);
}

void Probe::onFrame() {
    // Counted even when quiet is set; quiet only stops the notes.
    ++frames;
    note("frame");
    if (everyFrame) everyFrame();
}

FrameTask Probe::countSteps(int steps) {
    for (int i = 1; i <= steps; ++i) {
        note("task step " + std::to_string(i));
        co_await nextFrame();
    }
}

}  // namespace sl::test
