#pragma once
// Reading drawn frames in tests: copies of the picture, colours at screen points (origin lower
// left, as the game counts), and counts over regions, so tests compare parts of a picture
// rather than whole golden images.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vec.h"

namespace sl {
class SpriteRenderer;
}

namespace sl::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    int min() const { return std::min({r, g, b}); }
    int max() const { return std::max({r, g, b}); }
    friend bool operator==(Rgb, Rgb) = default;
};

class Picture {
  public:
    explicit Picture(SDL_Surface* surface);  // a copy of its pixels
    int width() const { return width_; }
    int height() const { return height_; }
    // At a screen point, pixels from the lower left.
    Rgb at(float x, float y) const;
    Rgb atPixel(int column, int rowFromTop) const;
    // Pixels of `region` (screen pixels, lower left origin) for which `test` holds.
    int count(Rect region, const std::function<bool(Rgb)>& test) const;
    int count(const std::function<bool(Rgb)>& test) const;
    // Pixels of `region` whose colour differs from `other`'s by more than `tolerance` in a channel.
    int differing(const Picture& other, Rect region, int tolerance = 8) const;
    int differing(const Picture& other, int tolerance = 8) const;
    int distinctColours() const;
    Rect whole() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<Rgb> pixels_;  // rows from the top
};

bool near(Rgb a, Rgb b, int tolerance = 12);
// Where the main camera shows a world point, and a square of screen pixels around it.
Vec2 onScreen(Vec3 world);
Rect aroundWorld(Vec3 world, float halfPixels);
// The screen rectangle a sprite covers, as the main camera shows it.
Rect onScreenBounds(const SpriteRenderer& sprite);

}  // namespace sl::test
