/*
 * Runs an engine on a chosen data folder and passes a test's actions to the player that drives it.
 * A gesture that fails is recorded as a test failure and the test goes on, a script hands its
 * error back to the caller, and a missing object throws. The engine is built after the folder and
 * the log capture, and is destroyed before them.
 */
#include "tests/support/Play.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "engine/backend/headless/Script.h"
#include "engine/content/SceneLoader.h"

namespace sl::test {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    // Draws another number while the name is taken, so a folder left by another run is not reused.
    do {
        path_ = base / ("slidelock-test-" + std::to_string(rd()));
    } while (std::filesystem::exists(path_));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {
EngineOptions toEngine(const PlayOptions& o, const std::filesystem::path& dataDir) {
    EngineOptions e;
    e.contentDir = o.contentDir;
    e.dataDir = dataDir;
    e.fps = o.fps;
    e.devMode = o.devMode;
    e.screenWidth = o.width;
    e.screenHeight = o.height;
    e.startupChain = o.startupChain;
    e.writePreferencesBehind = o.writePreferencesBehind;
    return e;
}

std::filesystem::path chooseDataDir(const PlayOptions& o, std::unique_ptr<TempDir>& temp) {
    // A folder the caller names is used as it is, and temp stays null, so it is not deleted
    // afterwards.
    if (!o.dataDir.empty()) return o.dataDir;
    temp = std::make_unique<TempDir>();
    return temp->path() / "files";
}
}  // namespace

// Members are built in the order the class declares them. temp_ must stay declared before
// dataDir_, because chooseDataDir assigns to it, and engine_ before player_, which is given the
// engine.
Play::Play(PlayOptions options)
    : dataDir_(chooseDataDir(options, temp_)),
      log_(std::make_unique<LogCapture>()),
      engine_(std::make_unique<Engine>(toEngine(options, dataDir_))),
      player_(*engine_) {
    Log::setQuiet(true);
    if (options.attachHost) engine_->setHost(&host_);
}

Play::~Play() {
    // Reset by hand so that the engine shuts down while the log is still quiet; left to the
    // members' own destruction, it would go after setQuiet(false).
    engine_.reset();
    Log::setQuiet(false);
}

void Play::load(const std::string& scene) {
    player_.load(scene);
}

void Play::loadText(const std::string& sceneJson, const std::string& name) {
    // Through the same loader as scene files, so fixtures see exactly the errors real scenes would.
    std::vector<std::string> errors;
    SceneLoader loader(engine_->options().contentDir);
    auto scene = loader.loadSceneText(sceneJson, name + ".json", name, -1, errors);
    // Loading errors go to the log and do not fail the test here; activation follows either way.
    for (auto& e : errors) Log::error(e);
    engine_->activateForTest(std::move(scene));
    engine_->step();
}

void Play::tap(const std::string& target) {
    std::string error;
    if (!player_.tap(target, &error)) ADD_FAILURE() << "tap: " << error;
}

void Play::press(const std::string& target) {
    std::string error;
    if (!player_.press(target, &error)) ADD_FAILURE() << "press: " << error;
}

void Play::release() {
    player_.release();
}

void Play::drag(const std::string& target, float dx, int frames, float dy) {
    std::string error;
    // The player takes dy before frames, the reverse of this method's order.
    if (!player_.drag(target, dx, dy, frames, &error)) ADD_FAILURE() << "drag: " << error;
}

void Play::flick(const std::string& target, float dx, int frames) {
    std::string error;
    if (!player_.flick(target, dx, frames, &error)) ADD_FAILURE() << "flick: " << error;
}

void Play::slowDrag(const std::string& target, float dx, int frames) {
    std::string error;
    if (!player_.slowDrag(target, dx, frames, &error)) ADD_FAILURE() << "slow drag: " << error;
}

void Play::move(float dx, float dy, int frames) {
    player_.move(dx, dy, frames);
}

void Play::hold(const std::string& target, double seconds) {
    std::string error;
    if (!player_.hold(target, seconds, &error)) ADD_FAILURE() << "hold: " << error;
}

bool Play::runScript(const std::string& text, std::string& error) {
    auto script = Script::parse(text, "script", error);
    // A script that does not parse is not run; error is passed to both steps, so it can tell of
    // either.
    return script && script->run(*engine_, error);
}

GameObject& Play::object(const std::string& path) {
    GameObject* o = engine_->world().find(path);
    // missing does not return, so the dereference below is reached only with an object.
    if (!o) missing(path, "object");
    return *o;
}

void Play::missing(const std::string& path, const char* what) {
    throw std::runtime_error("no " + std::string(what) + " at \"" + path + "\"");
}

}  // namespace sl::test
