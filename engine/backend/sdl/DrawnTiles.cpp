/*
 * Keeps one byte per tile of a target and answers which tiles a pixel rectangle touches. start()
 * sizes the grid and must come first: until then, and after forget(), mark() does nothing. mark(),
 * anyMarked() and allMarked() share tilesOf(), which clips a rectangle to an inclusive range of
 * tiles.
 */
#include "engine/backend/sdl/DrawnTiles.h"

#include <algorithm>

namespace sl {

bool DrawnTiles::knows(const SDL_Surface* target, SDL_Color background) const {
    // After forget() the null target_ fails this first test, so even a null `target` is not known.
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
    // Rounded up, so a partial tile at the edge counts: a width of 100 gives 131 / 32 = 4 columns,
    // the last 4 pixels wide.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    // The same size every frame: the storage stays.
    marked_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
}

void DrawnTiles::clearMarks() {
    std::fill(marked_.begin(), marked_.end(), std::uint8_t{0});
}

void DrawnTiles::markAll() {
    std::fill(marked_.begin(), marked_.end(), std::uint8_t{1});
}

bool DrawnTiles::tilesOf(const SDL_Rect& r, int& c0, int& r0, int& c1, int& r1) const {
    if (!target_ || r.w <= 0 || r.h <= 0 || r.x >= width_ || r.y >= height_ || r.x + r.w <= 0 ||
        r.y + r.h <= 0)
        return false;
    c0 = std::max(r.x, 0) / kTile, r0 = std::max(r.y, 0) / kTile;
    // The last covered pixel decides, hence the - 1: x 30 with w 2 ends at pixel 31 and stays in
    // column 0, while w 3 reaches column 1.
    c1 = (std::min(r.x + r.w, width_) - 1) / kTile, r1 = (std::min(r.y + r.h, height_) - 1) / kTile;
    return true;
}

void DrawnTiles::mark(const SDL_Rect& r) {
    int c0, r0, c1, r1;
    if (!tilesOf(r, c0, r0, c1, r1)) return;
    for (int row = r0; row <= r1; ++row)
        std::fill_n(marked_.begin() + static_cast<std::ptrdiff_t>(row) * columns_ + c0, c1 - c0 + 1,
                    std::uint8_t{1});
}

bool DrawnTiles::anyMarked(const SDL_Rect& r) const {
    int c0, r0, c1, r1;
    if (!tilesOf(r, c0, r0, c1, r1)) return false;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            if (marked_[static_cast<std::size_t>(row) * columns_ + column]) return true;
    return false;
}

bool DrawnTiles::allMarked(const SDL_Rect& r) const {
    int c0, r0, c1, r1;
    // Nothing on the target means no tile is unmarked, so the answer is true, where anyMarked()
    // says false.
    if (!tilesOf(r, c0, r0, c1, r1)) return true;
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
            if (!marked_[static_cast<std::size_t>(row) * columns_ + column]) return false;
    return true;
}

}  // namespace sl
