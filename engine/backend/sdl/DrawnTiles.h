#pragma once
// Which parts of a target a frame drew over its background, in square tiles: the next frame of
// the same target and background restores only those to the background instead of clearing
// the whole target, the rest still showing nothing but the background. A recoiling gun and its
// controls cover a fraction of a wide screen, whose whole clear would be a quarter of a frame.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sl {

class DrawnTiles {
  public:
    static constexpr int kTile = 32;  // pixels a side

    // Whether the last frame drawn into `target` (the same surface, pixels and size) cleared it
    // to `background`, so that what it marked is all that differs from the background.
    bool knows(const SDL_Surface* target, SDL_Color background) const;
    // Starts a frame of `target` cleared to `background`, nothing marked.
    void start(const SDL_Surface* target, SDL_Color background);
    // The target is drawn in a way this does not follow: the next frame clears it whole.
    void forget() { target_ = nullptr; }
    // The tiles under target pixels [left, right) x [top, bottom); a rectangle reaching past
    // the target marks what is on it, one that is not a number marks everything.
    void mark(float left, float top, float right, float bottom);
    // Calls `fill(rect)` for each row's runs of marked tiles, in target pixels.
    template <class Fill>
    void forEachRun(Fill fill) const;

  private:
    const SDL_Surface* target_ = nullptr;
    const void* pixels_ = nullptr;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    SDL_Color background_{};
    std::vector<std::uint8_t> marked_;  // a byte a tile, rows of columns_
};

template <class Fill>
void DrawnTiles::forEachRun(Fill fill) const {
    for (int row = 0; row < rows_; ++row) {
        const std::uint8_t* tiles = marked_.data() + static_cast<std::size_t>(row) * columns_;
        for (int column = 0; column < columns_;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            int from = column;
            while (column < columns_ && tiles[column]) ++column;
            int x = from * kTile, y = row * kTile;
            fill(SDL_Rect{x, y, std::min(column * kTile, width_) - x,
                          std::min(y + kTile, height_) - y});
        }
    }
}

}  // namespace sl
