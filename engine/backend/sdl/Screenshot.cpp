/*
 * Encodes a surface as a PNG in a memory buffer, then writes the finished bytes to disk in one
 * step. The engine's picture comes from one of three sources: its SDL window, an offscreen
 * renderer the caller passes, or a temporary one. Both kinds of renderer are reached through their
 * own writeScreenshot method.
 */
#include "engine/backend/sdl/Screenshot.h"

#include <SDL_image.h>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
// An SDL stream that appends what is written to a string, so the PNG is complete in memory
// before any file is touched.
SDL_RWops* stringWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream keeps only a pointer, so the string must outlive it.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto size = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
        // Only "where am I" is answered: the stream always writes at its end.
        if (offset == 0 && whence != RW_SEEK_SET) return size;
        return SDL_SetError("a PNG stream cannot seek");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        // SDL counts objects written, not bytes; a smaller number would mean a failed write.
        return count;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}
}  // namespace

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::string bytes;
    SDL_RWops* rw = stringWriter(bytes);
    // The 1 hands the stream over to SDL_image, which closes it, so the close callback above frees
    // it and nothing here does.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) {
        error = "cannot encode " + file.string() + " as PNG: " + IMG_GetError();
        return false;
    }
    std::error_code ec;
    // A bare file name has no folder to make, and ec then stays clear.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder of " + file.string() + ": " + ec.message();
        return false;
    }
    return writeFileAtomic(file, bytes, &error);
}

bool writeScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error,
                     Offscreen* offscreen) {
    if (auto* window = dynamic_cast<SdlBackend*>(engine.backend()))
        return window->writeScreenshot(engine, file, error);
    if (offscreen) return offscreen->writeScreenshot(engine, file, error);
    // Built anew on each such call; a caller taking many pictures can pass its own.
    Offscreen once(engine.input().screenWidth, engine.input().screenHeight);
    return once.writeScreenshot(engine, file, error);
}

}  // namespace sl
