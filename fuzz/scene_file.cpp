// Any bytes as a scene file: the loader says what is wrong, naming the file, and never crashes
// whatever the nesting, kinds or sizes; what it built is activated and runs a few frames, as a
// scene with errors does in `slidelock check`.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/Require.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    FuzzEngine run;
    sl::SceneLoader loader(run.engine->options().contentDir);
    std::vector<std::string> errors;
    auto scene = loader.loadSceneText(text, "scenes/fuzz.json", "fuzz", -1, errors);
    Require(scene != nullptr, "no scene, not even an empty one");
    for (const std::string& e : errors)
        Require(e.rfind("scenes/fuzz.json: ", 0) == 0 || e.rfind("prefabs/", 0) == 0,
                "an error that names no file");
    run.engine->world().activateForTest(std::move(scene));
    run.engine->runFrames(3);
    return 0;
}
