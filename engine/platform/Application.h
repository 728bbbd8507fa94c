#pragma once
// Quit, links, and what the game may ask about where it runs.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sl {

class HostActivity;

class Application {
  public:
    // `requestQuit` ends the run that owns this application.
    Application(std::filesystem::path dataFolder, bool devMode, std::function<void()> requestQuit)
        : dataFolder_(std::move(dataFolder)),
          devMode_(devMode),
          requestQuit_(std::move(requestQuit)) {}

    static void quit();
    // Opens an http or https link in the desktop's browser when the program allows it
    // (windowed play); every request is recorded and logged. Other schemes are offered to the
    // attached host (a phone's store link), else refused.
    static void openURL(const std::string& url);
    // Developer mode: the game's "inside the editor".
    static bool isEditor();
    // Whether a host activity (the phone's native side) is attached.
    static bool hostAttached();
    // The publisher's test mode (--test-mode): the game's host bridges call nothing and give
    // fixed answers.
    static bool testMode();
    static const std::filesystem::path& persistentDataPath();

    bool launchBrowser = false;
    bool testModeOn = false;
    std::vector<std::string> openedUrls;
    HostActivity* host = nullptr;  // the attached host, if any (set with the engine's)

  private:
    std::filesystem::path dataFolder_;
    bool devMode_;
    std::function<void()> requestQuit_;
};

}  // namespace sl
