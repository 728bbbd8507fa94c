#include "engine/backend/sdl/DrawnTiles.h"

#include <algorithm>
#include <cmath>

namespace sl {

bool DrawnTiles::knows(const SDL_Surface* target, SDL_Color background) const {
    return target_ && target == target_ && target->pixels == pixels_ && target->w == width_ &&
           target->h == height_ && background.r == background_.r && background.g == background_.g &&
           background.b == background_.b && background.a == background_.a;
}

void DrawnTiles::start(const SDL_Surface* target, SDL_Color background) {
    target_ = target;
    pixels_ = target->pixels;
    background_ = background;
    width_ = target->w;
    height_ = target->h;
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    // The same size every frame: the storage stays.
    marked_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
}

void DrawnTiles::mark(float left, float top, float right, float bottom) {
    if (!target_) return;
    if (!(left <= right) || !(top <= bottom)) {  // NaN too
        std::fill(marked_.begin(), marked_.end(), std::uint8_t{1});
        return;
    }
    auto tile = [](float v, int pixels) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(pixels))) / kTile;
    };
    int c0 = tile(left, width_), c1 = std::min(tile(right, width_), columns_ - 1);
    int r0 = tile(top, height_), r1 = std::min(tile(bottom, height_), rows_ - 1);
    if (right <= 0 || bottom <= 0 || left >= width_ || top >= height_) return;
    for (int r = r0; r <= r1; ++r)
        std::fill_n(marked_.begin() + static_cast<std::ptrdiff_t>(r) * columns_ + c0, c1 - c0 + 1,
                    std::uint8_t{1});
}

}  // namespace sl
