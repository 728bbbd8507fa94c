#pragma once
// Textures rasterized from the SVG files under content/sprites at the size they are drawn:
// a texture drawn at a new size gets a raster of its own, in steps of a quarter octave, so a
// camera zoom re-rasterizes a few times rather than every frame. Rasters that have not been
// drawn for a while are dropped.
#include <SDL.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/math/Vec.h"

namespace sl {

class Resources;

struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // raster pixels
    float scale = 1;            // raster pixels per texture pixel
    Vec2 natural;               // the texture's own size, texture pixels
};

class SvgTextures {
  public:
    explicit SvgTextures(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SvgTextures();
    SvgTextures(const SvgTextures&) = delete;
    SvgTextures& operator=(const SvgTextures&) = delete;

    // The texture at `path` (below content/sprites, without extension), rasterized for
    // `pixelsPerTexel` target pixels per texture pixel; null when the file cannot be read or
    // drawn (said once per path).
    const Raster* get(Resources& resources, const std::string& path, float pixelsPerTexel);
    // Drops the rasters no frame has used for a while; call once per drawn frame.
    void endFrame();

    // The SVG text with its root element sized to `width` x `height` pixels, keeping the
    // drawing's own coordinates (its viewBox, or `natural` when it has none).
    static std::string resized(const std::string& svg, int width, int height, Vec2 natural);
    static int bucketOf(float pixelsPerTexel);
    static float scaleOfBucket(int bucket) { return std::exp2(bucket / 4.0f); }

  private:
    struct Entry {
        Raster raster;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<std::pair<std::string, int>, Entry> rasters_;
    std::map<std::string, std::string> sources_;  // SVG text by path; "" when unreadable
    long frame_ = 0;
};

}  // namespace sl
