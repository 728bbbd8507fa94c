#pragma once
// The screenshots of a run: `--screenshot FILE` and a script's `screenshot FILE`. Relative
// names land in the run's screenshot folder (the working directory when none is named). With
// no window the frames are drawn offscreen, which needs no display.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace sl {
class Engine;
class Offscreen;
class SdlRenderer;
}  // namespace sl

class Screenshots {
  public:
    // `setUpRasters`, when given, sets up the offscreen drawing's rasters and labels once it
    // is made.
    explicit Screenshots(std::filesystem::path folder = {},
                         std::function<void(sl::SdlRenderer&)> setUpRasters = {});
    ~Screenshots();

    bool write(sl::Engine& engine, const std::string& file, std::string& error);
    // For Script::screenshot.
    std::function<bool(const std::string&, std::string&)> hook(sl::Engine& engine);

  private:
    bool staysInFolder(const std::string& file, std::string& error) const;

    std::filesystem::path folder_;
    std::function<void(sl::SdlRenderer&)> setUpRasters_;
    std::unique_ptr<sl::Offscreen> offscreen_;  // made at the first offscreen picture
};
