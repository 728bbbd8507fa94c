#include "engine/backend/sdl/RasterFiles.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace sl {
namespace {
constexpr char kMagic[8] = {'S', 'L', 'R', 'A', 'S', 'T', 'R', '1'};
constexpr const char* kSuffix = ".raster";
constexpr std::chrono::minutes kTempAge{10};
constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

struct Header {
    char magic[8];
    std::uint64_t key;  // of the SVG text and the rasterizer's version
    std::uint32_t width, height;
    std::uint32_t format;    // SDL_PixelFormatEnum of the pixels
    std::uint32_t reserved;  // zero
    std::uint64_t checksum;  // of the pixels
};

std::uint64_t fnv(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
    return hash;
}

// The SVG text and the version of SDL_image that rasterizes it: a new rasterizer may draw the
// same text differently.
std::uint64_t keyOf(std::string_view svg) {
    const SDL_version* v = IMG_Linked_Version();
    std::uint64_t hash = fnv(kFnvBasis, v, sizeof *v);
    return fnv(hash, svg.data(), svg.size());
}

// Eight bytes at a time: a torn or damaged file shows, at a small part of rasterizing's cost.
// The pixels of a 32-bit surface, row by row.
std::uint64_t checksumOf(const SDL_Surface* s) {
    std::uint64_t hash = kFnvBasis;
    const std::size_t rowBytes = static_cast<std::size_t>(s->w) * 4;
    for (int y = 0; y < s->h; ++y) {
        const char* row =
            static_cast<const char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        std::size_t whole = rowBytes / 8 * 8;
        for (std::size_t i = 0; i < whole; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + i, 8);
            hash = (hash ^ word) * kFnvPrime;
        }
        hash = fnv(hash, row + whole, rowBytes - whole);
    }
    return hash;
}

std::filesystem::path fromEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}
}  // namespace

RasterFiles::RasterFiles(std::filesystem::path folder, std::uintmax_t budgetBytes)
    : folder_(std::move(folder)) {
    trim(budgetBytes);
}

std::filesystem::path RasterFiles::defaultFolder() {
    std::filesystem::path base = fromEnv("XDG_CACHE_HOME");
    if (base.empty()) {
        std::filesystem::path home = fromEnv("HOME");
        if (home.empty()) return {};
        base = home / ".cache";
    }
    return base / "slidelock" / "rasters";
}

std::filesystem::path RasterFiles::fileFor(std::string_view svg) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(keyOf(svg)));
    return folder_ / (std::string(name) + kSuffix);
}

SDL_Surface* RasterFiles::load(std::string_view svg) {
    return load(svg, 0, 0);
}

SDL_Surface* RasterFiles::load(std::string_view svg, int width, int height) {
    const bool anySize = width == 0 && height == 0;
    if (folder_.empty() || (!anySize && (width <= 0 || height <= 0))) return nullptr;
    const std::filesystem::path file = fileFor(svg);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    bool fits = in.read(reinterpret_cast<char*>(&h), sizeof h) &&
                std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.key == keyOf(svg) &&
                SDL_BITSPERPIXEL(h.format) == 32;
    if (fits && anySize) {
        // A damaged size must not ask for a huge surface.
        fits = h.width > 0 && h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide;
        width = static_cast<int>(h.width), height = static_cast<int>(h.height);
    }
    fits = fits && h.width == static_cast<std::uint32_t>(width) &&
           h.height == static_cast<std::uint32_t>(height);
    // Read straight into the surface: no second copy of the pixels, even for a moment.
    SDL_Surface* surface =
        fits ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, h.format) : nullptr;
    bool whole = surface != nullptr;
    for (int y = 0; whole && y < height; ++y)
        whole = static_cast<bool>(in.read(
            static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            static_cast<std::streamsize>(width) * 4));
    whole =
        whole && in.peek() == std::char_traits<char>::eof() && h.checksum == checksumOf(surface);
    in.close();
    std::error_code ec;
    if (!whole) {
        // Unusable (torn, damaged, from another rasterizer or of another size): made again.
        SDL_FreeSurface(surface);
        std::filesystem::remove(file, ec);
        return nullptr;
    }
    // Recently used: the budget lets older ones go first.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    ++loaded_;
    return surface;
}

void RasterFiles::store(std::string_view svg, SDL_Surface* raster) {
    if (folder_.empty() || failed_ || !raster || raster->format->BytesPerPixel != 4) return;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = keyOf(svg);
    h.width = static_cast<std::uint32_t>(raster->w);
    h.height = static_cast<std::uint32_t>(raster->h);
    h.format = raster->format->format;
    h.checksum = checksumOf(raster);

    // A temporary file renamed over the target, so a reader sees a whole file or none. It is
    // not flushed to disk: after a crash a torn file fails its checks and is made again.
    const std::filesystem::path file = fileFor(svg);
    const std::filesystem::path temp =
        folder_ / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < raster->h; ++y)
            out.write(static_cast<const char*>(raster->pixels) +
                          static_cast<std::ptrdiff_t>(y) * raster->pitch,
                      static_cast<std::streamsize>(raster->w) * 4);
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        failed_ = true;
        Log::info("sprite rasters are not kept for the next start: cannot write in " +
                  folder_.string() + ": " + ec.message());
        return;
    }
    ++stored_;
}

void RasterFiles::trim(std::uintmax_t budgetBytes) {
    std::error_code ec;
    if (folder_.empty() || !std::filesystem::is_directory(folder_, ec)) return;
    struct Kept {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Kept> files;
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code each;
        // A temporary file left by a run that stopped half-way is of no use; a fresh one may
        // be another run's, still being written.
        if (name.starts_with(".") && name.ends_with(".tmp")) {
            auto written = entry.last_write_time(each);
            if (!each && written < std::filesystem::file_time_type::clock::now() - kTempAge)
                std::filesystem::remove(entry.path(), each);
            continue;
        }
        if (!name.ends_with(kSuffix) || !entry.is_regular_file(each)) continue;
        Kept k{entry.path(), entry.last_write_time(each), entry.file_size(each)};
        if (each) continue;
        total += k.size;
        files.push_back(std::move(k));
    }
    if (total <= budgetBytes) return;
    std::sort(files.begin(), files.end(),
              [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : files) {
        if (total <= budgetBytes) break;
        std::error_code each;
        if (std::filesystem::remove(k.path, each)) total -= k.size;
    }
}

}  // namespace sl
