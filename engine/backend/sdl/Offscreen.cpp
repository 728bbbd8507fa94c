/*
 * Draws the engine's frames into a memory surface through a software renderer and saves them as
 * PNG files. If setup fails the object still exists, without a drawer: drawing does nothing and
 * saving reports the stored error.
 */
#include "engine/backend/sdl/Offscreen.h"

#include "engine/backend/sdl/Screenshot.h"

namespace sl {

Offscreen::Offscreen(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        // Covers both steps, as the renderer is not tried without a surface.
        error_ = std::string("cannot draw offscreen: ") + SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SdlRenderer>(renderer_, surface_);
}

Offscreen::~Offscreen() {
    drawer_.reset();  // its textures belong to the renderer
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::draw(Engine& engine) {
    if (!drawer_) return;
    drawer_->draw(engine);
    SDL_RenderPresent(renderer_);  // flushes the queued drawing into the surface
}

bool Offscreen::writeScreenshot(Engine& engine, const std::filesystem::path& file,
                                std::string& error) {
    if (!drawer_) return error = error_, false;
    // Renders afresh, so the picture shows the current state.
    draw(engine);
    return savePng(surface_, file, error);
}

}  // namespace sl
