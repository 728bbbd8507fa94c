#include "engine/backend/sdl/Screenshot.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/store/AtomicFile.h"

namespace sl {
namespace {
// A screenshot is written while the player waits for the next frame: zlib's fastest level with
// each row's difference from the one above gives files about a quarter larger than the default
// level, in a fraction of the time.
constexpr int kCompressionLevel = 1;
constexpr int kBandRows = 32;

// Where the encoder writes and, when it fails, why: a fixed buffer, since libpng's message may
// live in a frame its long jump leaves.
struct PngTarget {
    std::string* out;
    char message[160];
};

void appendToString(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void failEncoding(png_structp png, png_const_charp message) {
    auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
    std::snprintf(target->message, sizeof target->message, "%s", message);
    png_longjmp(png, 1);
}

// Writes the PNG of `surface` through `band`, its rows turned into 8-bit RGB a band at a time.
// Between its setjmp and libpng's long jump only C is called: with WebAssembly exceptions a
// function may not hold both a setjmp and code that can throw.
bool writePng(const SDL_Surface* surface, Uint8* band, PngTarget& target) {
    const int width = surface->w, height = surface->h, rowBytes = surface->w * 3;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, failEncoding, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(target.message, sizeof target.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, target.out, appendToString, nullptr);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        const auto* from = static_cast<const Uint8*>(surface->pixels) +
                           static_cast<std::ptrdiff_t>(y) * surface->pitch;
        if (SDL_ConvertPixels(width, rows, surface->format->format, from, surface->pitch,
                              SDL_PIXELFORMAT_RGB24, band, rowBytes) != 0) {
            std::snprintf(target.message, sizeof target.message, "%s", SDL_GetError());
            png_destroy_write_struct(&png, &info);
            return false;
        }
        for (int r = 0; r < rows; ++r)
            png_write_row(png, band + static_cast<std::ptrdiff_t>(r) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Appends the PNG of `surface` to `out`, holding no copy of the whole picture beside it; false
// with `error` set.
bool encodePng(const SDL_Surface* surface, std::string& out, std::string& error) {
    std::vector<Uint8> band(static_cast<std::size_t>(surface->w) * 3 * kBandRows);
    PngTarget target{&out, {}};
    if (writePng(surface, band.data(), target)) return true;
    error = target.message;
    return false;
}
}  // namespace

bool savePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
    std::string bytes, why;
    if (!encodePng(surface, bytes, why)) {
        error = "cannot encode " + file.string() + " as PNG: " + why;
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder of " + file.string() + ": " + ec.message();
        return false;
    }
    return writeFileWhole(file, bytes, &error);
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
