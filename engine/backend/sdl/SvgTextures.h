#pragma once
// Textures rasterized from the SVG files under content/sprites at the size they are drawn, so
// a sprite is sharp and the software renderer copies it without scaling. While a drawn size
// keeps changing (a zoom, a pulse), the nearest raster within a quarter octave stands in, so a
// raster is made only every few steps; a size held for a few frames gets its own. Rasters that
// have not been drawn for a while are dropped. A raster drawn translucent is drawn from a copy
// with its fade baked in, at one of a few levels: the software renderer blends such a copy
// several times faster than it modulates every pixel. All rasters together keep within a byte
// budget: past it, the least recently drawn go first (never one the frame just drawn).
#include <SDL.h>

#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/backend/sdl/TurnedBlit.h"
#include "engine/math/Vec.h"

namespace sl {

class RasterFiles;
class Resources;

struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // raster pixels
    Vec2 natural;               // the texture's own size, texture pixels
    // The part that is not wholly transparent, raster pixels from the top left; empty when
    // not known (the whole raster).
    SDL_Rect used{0, 0, 0, 0};
    Uint8 fade = 255;  // the alpha baked into its pixels, for a copy drawn translucent
    // The unfaded raster's pixels in memory (ARGB8888), kept for a software renderer, which
    // draws turned pictures from them itself; null otherwise. Faded copies share them.
    SDL_Surface* pixels = nullptr;
    // Of `pixels`, made the first time they are drawn straight into a target; shared by faded
    // copies.
    mutable std::shared_ptr<const Coverage> coverage = nullptr;
};

// Whether `renderer` draws in memory (SDL's software renderer) rather than on a graphics card.
bool isSoftwareRenderer(SDL_Renderer* renderer);

// A software renderer's texture of `surface` in ARGB8888, and in `pixels` a surface that reads
// the texture's own pixels: the software renderer keeps a streaming texture's pixels in memory
// as they are, so drawing straight into a target reads them there instead of from a second copy.
SDL_Texture* sharedPixelsTexture(SDL_Renderer* renderer, SDL_Surface* surface,
                                 SDL_Surface*& pixels);

class SvgTextures {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = 24u << 20;
    // What the scenes left behind may keep: a gun's rasters, so going back to the gun list and
    // into the same gun again makes none anew.
    static constexpr std::size_t kOtherScenesBudgetBytes = 4u << 20;
    // A raster no frame has used for this many drawn frames (about five seconds at 60 fps) is
    // dropped.
    static constexpr long kKeepFrames = 300;

    explicit SvgTextures(SDL_Renderer* renderer, std::size_t budgetBytes = kDefaultBudgetBytes);
    ~SvgTextures();
    SvgTextures(const SvgTextures&) = delete;
    SvgTextures& operator=(const SvgTextures&) = delete;

    // The texture at `path` (below content/sprites, without extension) for a drawing of
    // `pixelsPerTexel` target pixels per texture pixel across and up; null when the file cannot
    // be read or drawn (said once per path).
    // `alpha` below 255 gives the copy faded to fadeLevel(alpha), or the raster itself (fade
    // 255) when no copy can be made. A `changing` size (a particle's) never settles: a raster
    // near it stands in, and one is made only when none is near enough.
    const Raster* get(Resources& resources, std::string_view path, Vec2 pixelsPerTexel,
                      Uint8 alpha = 255, bool changing = false);
    // A picture that does not show (off the screen, clipped away) asks for `path` as get()
    // would, but nothing is rasterized: its size is kept as a raster not yet made, made only
    // when a drawn picture takes it (at that size, or standing in near it). What is drawn is
    // so what it would be had every picture been rasterized.
    void reserve(Resources& resources, std::string_view path, Vec2 pixelsPerTexel,
                 bool changing = false);
    // The texture's own size in texture pixels; zero when it cannot be read (said once).
    Vec2 natural(Resources& resources, std::string_view path) {
        return source(resources, path).natural;
    }
    // Drops the rasters no frame has used for a while, then the least recently used ones until
    // the rest fit the budget; call once per drawn frame.
    void endFrame();
    // The last drawn frame was a new scene's first: of the rasters it did not draw, only the
    // most recently drawn stay, within the other scenes' budget. A headless run that draws only
    // its screenshots would otherwise keep every scene's rasters up to the whole budget
    // (SdlRenderer::releaseOnSceneChange).
    void leaveScene();
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    void setOtherScenesBudget(std::size_t bytes) { otherScenesBudget_ = bytes; }
    // Rasters are taken from `files` when kept there and kept there when made; null: none.
    // `files` is not owned and must outlive this object.
    void setFiles(RasterFiles* files) { files_ = files; }
    // Rasters made so far, for tests of the caching.
    long rastersMade() const { return made_; }
    // The pixel bytes of every raster held, faded copies and kept pixels included.
    std::size_t bytes() const { return bytes_; }

    // The SVG text with its root element sized to `width` x `height` pixels, its drawing
    // stretched to fill them (its viewBox, or `natural` when it has none, gives its coordinates).
    static std::string resized(const std::string& svg, int width, int height, Vec2 natural);
    // The nearest of the levels a fade is drawn at; 0 shows nothing.
    static Uint8 fadeLevel(Uint8 alpha);
    // A copy of `raster` with its alpha scaled by `alpha`; null when the renderer cannot draw
    // into a texture. The caller owns it.
    static SDL_Texture* fadedCopy(SDL_Renderer* renderer, const Raster& raster, Uint8 alpha);

  private:
    struct Entry {
        Raster raster;                  // no texture: reserved, not made yet
        std::map<Uint8, Raster> faded;  // by fade level, made when first drawn so
        long lastUsed = 0;
        std::size_t bytes = 0;  // its share of bytes_
    };
    struct Streak {
        long first = 0, last = 0;
    };
    struct Source {
        std::string svg;  // empty when unreadable
        Vec2 natural;
        std::list<Entry> rasters;                      // a raster stays where it is while it lives
        std::map<std::pair<int, int>, Streak> wanted;  // sizes asked for lately
    };
    Source& source(Resources& resources, std::string_view path);
    // The raster at the size asked for, or one standing in near it, or a new one not made yet
    // (Raster::texture null); null when the source cannot be drawn.
    Entry* pick(Source& s, Vec2 pixelsPerTexel, bool changing);
    // Rasterizes `e` unless it is made already; false when it cannot be (said once).
    bool make(std::string_view path, Source& s, Entry& e);
    const Raster* fadedOf(Entry& e, Uint8 alpha);
    void destroy(Entry& e);
    std::size_t bytesDrawnBefore(long frame) const;
    // Drops the least recently drawn of the rasters last drawn before `frame` until those left
    // take at most `keep` bytes.
    void dropOldestDrawnBefore(long frame, std::size_t keep);

    SDL_Renderer* renderer_;
    RasterFiles* files_ = nullptr;
    std::size_t budget_;
    std::size_t otherScenesBudget_ = kOtherScenesBudgetBytes;
    std::size_t bytes_ = 0;
    bool keepPixels_ = false;  // a software renderer: Raster::pixels are kept
    std::map<std::string, Source, std::less<>> sources_;
    long frame_ = 0;
    long made_ = 0;
};

}  // namespace sl
