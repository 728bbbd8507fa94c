/*
 * Saves the engine's picture to a file, through the SDL window when the engine has one and
 * otherwise through an offscreen renderer kept from one picture to the next. A script's request
 * comes in by the callable from hook, which tests the name with staysInFolder before it goes on to
 * write. A direct call to write takes the path as given, absolute ones too.
 */
#include "app/Screenshots.h"

#include <algorithm>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

Screenshots::Screenshots(std::filesystem::path folder,
                         std::function<void(sl::SdlRenderer&)> setUpRasters)
    : folder_(std::move(folder)), setUpRasters_(std::move(setUpRasters)) {}
Screenshots::~Screenshots() = default;

bool Screenshots::write(sl::Engine& engine, const std::string& file, std::string& error) {
    std::filesystem::path path = file;
    if (path.is_relative() && !folder_.empty()) path = folder_ / path;
    const sl::Input& in = engine.input();
    bool windowed = dynamic_cast<sl::SdlBackend*>(engine.backend()) != nullptr;
    // A change of screen size, say from 1280x720 to 720x1280, replaces the offscreen drawing, as
    // does one that failed to open. The new renderer knows nothing of the old one's settings, so
    // setUpRasters_ runs again.
    if (!windowed &&
        (!offscreen_ || !offscreen_->ok() || offscreen_->surface()->w != in.screenWidth ||
         offscreen_->surface()->h != in.screenHeight)) {
        offscreen_ = std::make_unique<sl::Offscreen>(in.screenWidth, in.screenHeight);
        if (offscreen_->ok()) offscreen_->renderer().releaseOnSceneChange();
        if (offscreen_->ok() && setUpRasters_) setUpRasters_(offscreen_->renderer());
    }
    if (!sl::writeScreenshot(engine, path, error, offscreen_.get())) return false;
    sl::Log::info("screenshot " + path.string());
    return true;
}

// A script's name is relative and has no `..`, but a link inside the folder could still lead
// out of it: the name is judged by where it really ends up.
bool Screenshots::staysInFolder(const std::string& file, std::string& error) const {
    std::error_code ec;
    std::filesystem::path folder = folder_.empty() ? std::filesystem::current_path(ec) : folder_;
    // The picture need not exist yet: weakly_canonical resolves links in the part of the path that
    // exists and keeps the rest.
    std::filesystem::path real = std::filesystem::weakly_canonical(folder / file, ec);
    std::filesystem::path realFolder = std::filesystem::weakly_canonical(folder, ec);
    if (!ec) {
        // Compared name by name, not as text: with the folder /shots, /shots/a.png has a name left
        // over and passes, /shots-old/a.png differs at the second element, and /shots itself has
        // nothing left over and is refused.
        auto [inFolder, inReal] =
            std::mismatch(realFolder.begin(), realFolder.end(), real.begin(), real.end());
        if (inFolder == realFolder.end() && inReal != real.end()) return true;
    }
    error =
        "screenshot " + file + ": the name leads out of the screenshot folder " + folder.string();
    return false;
}

std::function<bool(const std::string&, std::string&)> Screenshots::hook(sl::Engine& engine) {
    // Holds this object and the engine by reference, so both must outlive the callable.
    return [this, &engine](const std::string& file, std::string& error) {
        if (!staysInFolder(file, error)) return false;
        return write(engine, file, error);
    };
}
