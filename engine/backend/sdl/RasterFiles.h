#pragma once
// Sprite rasters (and text labels, see TextTextures) kept across starts, so a second start
// draws its first frame from files instead of rasterizing every SVG again. A file is keyed by the
// sized SVG text and the rasterizer's version, holds the raster's pixels with their size and a
// checksum, and is taken only when all of them match: a torn, stale or foreign file is removed and
// the raster made again. The folder is a cache in the XDG sense, safe to delete at any time, and
// trimmed to a byte budget at each start (the least recently used files go first).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace sl {

class RasterFiles {
  public:
    static constexpr std::uintmax_t kDefaultBudgetBytes = 64u << 20;

    // Files in `folder`, created when the first is written; the budget is enforced here, once.
    explicit RasterFiles(std::filesystem::path folder,
                         std::uintmax_t budgetBytes = kDefaultBudgetBytes);

    // $XDG_CACHE_HOME/slidelock/rasters, else ~/.cache/slidelock/rasters; empty when neither
    // variable is set.
    static std::filesystem::path defaultFolder();

    // The raster kept for `svg` (the SVG text as it is rasterized, sized) at `width` x
    // `height`, as a surface in the rasterizer's own format; null when there is none that
    // passes the checks. The caller owns it.
    SDL_Surface* load(std::string_view svg, int width, int height);
    // The same at whatever size it was kept, for a picture whose size is known only once it
    // is made (a text label: `svg` is then any text that names the picture and what makes it).
    SDL_Surface* load(std::string_view svg);
    // Keeps `raster`, made from `svg`, for later starts. A 32-bit surface only; a failure to
    // write is said once and otherwise ignored: the cache only saves time.
    void store(std::string_view svg, SDL_Surface* raster);

    // Files taken and written so far, for tests.
    int loaded() const { return loaded_; }
    int stored() const { return stored_; }

  private:
    std::filesystem::path fileFor(std::string_view svg) const;
    void trim(std::uintmax_t budgetBytes);

    std::filesystem::path folder_;
    bool failed_ = false;  // a write failed: said once, nothing more written
    int loaded_ = 0, stored_ = 0;
};

}  // namespace sl
