// Any bytes as a scene file, with prefabs of its own: the loader says what is wrong, naming the
// file, and never crashes or runs out of memory whatever the nesting, kinds, sizes or the way
// prefabs include one another (ten copies of ten copies ...); what it built is activated and
// runs a few frames, as a scene with errors does in `slidelock check`.
//
// The input is the scene, then any number of prefabs, each after a line "#prefab NAME" (NAME
// of letters and digits); the scene and the prefabs include them as "f/NAME", beside the real
// content's prefabs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/Require.h"

namespace {
namespace fs = std::filesystem;

constexpr std::string_view kPrefabLine = "\n#prefab ";

// The real content, but for a prefab folder that also holds the input's prefabs under f/.
const fs::path& fuzzContent() {
    static const fs::path content = [] {
        fs::path real = SLIDELOCK_CONTENT_DIR;
        fs::path folder = FuzzEngine::scratchFolder() / "content";
        fs::create_directories(folder / "prefabs");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "prefabs")
                fs::create_symlink(entry.path(), folder / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "prefabs"))
            fs::create_symlink(entry.path(), folder / "prefabs" / entry.path().filename());
        return folder;
    }();
    return content;
}

bool isName(std::string_view name) {
    if (name.empty() || name.size() > 16) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Writes the input's prefabs and returns the scene text.
std::string writePrefabs(std::string_view input) {
    fs::path own = fuzzContent() / "prefabs" / "f";
    fs::remove_all(own);
    fs::create_directories(own);
    std::size_t at = input.find(kPrefabLine);
    std::string scene(input.substr(0, at));
    while (at != std::string_view::npos) {
        std::size_t nameStart = at + kPrefabLine.size();
        std::size_t nameEnd = std::min(input.find('\n', nameStart), input.size());
        std::size_t bodyStart = std::min(nameEnd + 1, input.size());
        std::size_t next = input.find(kPrefabLine, nameEnd);
        std::size_t bodyEnd = next == std::string_view::npos ? input.size() : next;
        std::string_view name = input.substr(nameStart, nameEnd - nameStart);
        if (isName(name))
            std::ofstream(own / (std::string(name) + ".json"), std::ios::binary)
                << input.substr(bodyStart, bodyEnd > bodyStart ? bodyEnd - bodyStart : 0);
        at = next;
    }
    return scene;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text = writePrefabs(input);
    FuzzEngine run(fuzzContent());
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
