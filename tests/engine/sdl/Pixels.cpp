/*
 * Copies a drawn SDL surface into an array of colours and answers questions about it: single
 * pixels, counts over a region, differences between two pictures. The array keeps SDL's order, top
 * row first, while callers give points from the lower left, so each lookup by screen point flips
 * the row with height - 1 - y. The functions at the end project world positions through the main
 * camera into that same lower left system, so a scene with a camera has to be loaded before they
 * are called.
 */
#include "tests/engine/sdl/Pixels.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace sl::test {

Picture::Picture(SDL_Surface* s) : width_(s->w), height_(s->h) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    pixels_.reserve(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        // The pitch is in bytes and may exceed four times the width, so the row is found by bytes
        // before the cast to 32 bit pixels.
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) +
                                                    y * rgb->pitch);
        for (int x = 0; x < width_; ++x)
            pixels_.push_back({static_cast<int>((row[x] >> 16) & 0xFF),
                               static_cast<int>((row[x] >> 8) & 0xFF),
                               static_cast<int>(row[x] & 0xFF)});
    }
    SDL_FreeSurface(rgb);
}

Rgb Picture::atPixel(int column, int rowFromTop) const {
    // A point outside the picture reads the nearest edge pixel instead of running off the array.
    column = std::clamp(column, 0, width_ - 1);
    rowFromTop = std::clamp(rowFromTop, 0, height_ - 1);
    return pixels_[static_cast<std::size_t>(rowFromTop) * width_ + column];
}

Rgb Picture::at(float x, float y) const {
    // In a picture 360 high, y = 0 reads row 359 and y = 359 reads row 0.
    return atPixel(static_cast<int>(x), height_ - 1 - static_cast<int>(y));
}

int Picture::count(Rect region, const std::function<bool(Rgb)>& test) const {
    // The region is cut to the picture and its upper edges are excluded: x = 10.6 with width 3
    // covers columns 10, 11 and 12.
    int x0 = std::max(0, static_cast<int>(region.x));
    int x1 = std::min(width_, static_cast<int>(region.x + region.width));
    int y0 = std::max(0, static_cast<int>(region.y));
    int y1 = std::min(height_, static_cast<int>(region.y + region.height));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += test(atPixel(x, height_ - 1 - y)) ? 1 : 0;
    return n;
}

int Picture::count(const std::function<bool(Rgb)>& test) const {
    return count(whole(), test);
}

// The bounds come from this picture alone; where `other` is smaller, its edge pixels are compared.
int Picture::differing(const Picture& other, Rect region, int tolerance) const {
    int x0 = std::max(0, static_cast<int>(region.x));
    int x1 = std::min(width_, static_cast<int>(region.x + region.width));
    int y0 = std::max(0, static_cast<int>(region.y));
    int y1 = std::min(height_, static_cast<int>(region.y + region.height));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += near(atPixel(x, height_ - 1 - y), other.atPixel(x, height_ - 1 - y), tolerance)
                     ? 0
                     : 1;
    return n;
}

int Picture::differing(const Picture& other, int tolerance) const {
    return differing(other, whole(), tolerance);
}

int Picture::distinctColours() const {
    std::set<int> seen;
    for (Rgb p : pixels_) seen.insert((p.r << 16) | (p.g << 8) | p.b);
    return static_cast<int>(seen.size());
}

bool near(Rgb a, Rgb b, int tolerance) {
    // The tolerance is inclusive and applies to each channel separately: with 6, 46 is near 52 but
    // not 53.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Vec2 onScreen(Vec3 world) {
    return Camera::main()->worldToScreen(world).xy();
}

Rect aroundWorld(Vec3 world, float halfPixels) {
    Vec2 s = onScreen(world);
    return {s.x - halfPixels, s.y - halfPixels, 2 * halfPixels, 2 * halfPixels};
}

Rect onScreenBounds(const SpriteRenderer& s) {
    const Sprite* sprite = s.sprite();
    Vec2 size = sprite->worldSize();
    // The pivot is a fraction of the size, so 0.5 puts the corners half a size either side of the
    // object's origin.
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vec2 c : {Vec2{x0, y0}, Vec2{x0 + size.x, y0}, Vec2{x0, y0 + size.y},
                   Vec2{x0 + size.x, y0 + size.y}}) {
        // All four corners are projected because a turned sprite's extremes can be at any of them.
        Vec2 p = onScreen(s.transform().transformPoint({c.x, c.y, 0}));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace sl::test
