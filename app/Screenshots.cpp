#include "app/Screenshots.h"

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/Screenshot.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

Screenshots::Screenshots(std::filesystem::path folder) : folder_(std::move(folder)) {}
Screenshots::~Screenshots() = default;

bool Screenshots::write(sl::Engine& engine, const std::string& file, std::string& error) {
    std::filesystem::path path = file;
    if (path.is_relative() && !folder_.empty()) path = folder_ / path;
    const sl::Input& in = engine.input();
    bool windowed = dynamic_cast<sl::SdlBackend*>(engine.backend()) != nullptr;
    if (!windowed &&
        (!offscreen_ || !offscreen_->ok() || offscreen_->surface()->w != in.screenWidth ||
         offscreen_->surface()->h != in.screenHeight))
        offscreen_ = std::make_unique<sl::Offscreen>(in.screenWidth, in.screenHeight);
    if (!sl::writeScreenshot(engine, path, error, offscreen_.get())) return false;
    sl::Log::info("screenshot " + path.string());
    return true;
}

std::function<bool(const std::string&, std::string&)> Screenshots::hook(sl::Engine& engine) {
    return [this, &engine](const std::string& file, std::string& error) {
        return write(engine, file, error);
    };
}
