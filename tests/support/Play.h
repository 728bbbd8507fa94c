#pragma once
// The play harness: the engine headless on the real content and a fresh temporary data
// folder, with a recording host attached, driven as a player would drive it.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/backend/headless/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/HostActivity.h"
#include "engine/runtime/Engine.h"

namespace sl::test {

// A temporary folder removed when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

struct PlayOptions {
    double fps = 64;  // 1/64 s is exact in binary: sums of frame deltas carry no rounding
    bool devMode = false;
    bool attachHost = true;
    std::filesystem::path contentDir = SLIDELOCK_CONTENT_DIR;
    std::filesystem::path dataDir = {};  // empty: a fresh temporary folder
    int width = 1280, height = 720;
    bool startupChain = false;            // the game's start-up chain, as a player's launch runs it
    bool writePreferencesBehind = false;  // as the program writes them
};

class Play {
  public:
    explicit Play(PlayOptions options = {});
    ~Play();

    // Loads a scene and runs the frame that activates it (setup runs in that frame).
    void load(const std::string& scene);
    // Loads a scene file given as text, as if it were the named scene (fixtures).
    void loadText(const std::string& sceneJson, const std::string& name = "fixture");

    void tap(const std::string& target);
    void press(const std::string& target);  // and keeps the pointer down
    void release();
    void drag(const std::string& target, float dx, int frames = 10, float dy = 0);
    void move(float dx, float dy, int frames = 10);
    // Across a UI list, in canvas units: let go at speed, or after holding still.
    void flick(const std::string& target, float dx, int frames = 6);
    void slowDrag(const std::string& target, float dx, int frames = 30);
    void hold(const std::string& target, double seconds);
    void key(Key k) { player_.key(k); }
    void advance(double seconds) { player_.wait(seconds); }
    void frames(int n) { player_.frames(n); }
    bool runScript(const std::string& text, std::string& error);

    GameObject& object(const std::string& path);  // fails the test when missing
    GameObject* find(const std::string& path) { return engine_->world().find(path); }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) missing(path, typeid(T).name());
        return *c;
    }

    Engine& engine() { return *engine_; }
    RecordingHost& host() { return host_; }
    Audio& audio() { return engine_->audio(); }
    const LogCapture& log() const { return *log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    Player& player() { return player_; }

  private:
    [[noreturn]] void missing(const std::string& path, const char* what);
    std::unique_ptr<TempDir> temp_;
    std::filesystem::path dataDir_;
    std::unique_ptr<LogCapture> log_;
    RecordingHost host_;
    std::unique_ptr<Engine> engine_;
    Player player_;
};

}  // namespace sl::test
