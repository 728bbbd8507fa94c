#pragma once
// The parts of a target a frame redraws, in square tiles: where it differs from the frame before
// it on the same target and background. The rest of the target already shows what the frame
// would draw there. A recoiling gun and its smoke cover a fraction of a wide screen, its
// controls and labels stay as they were, and a whole clear alone would be a quarter of a frame.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace sl {

class DrawnTiles {
  public:
    static constexpr int kTile = 32;  // pixels a side

    // Whether the last frame was drawn into `target` (the same surface, pixels and size) over
    // `background` with these tiles, so that what it left there is known.
    bool knows(const SDL_Surface* target, SDL_Color background) const;
    // Follows frames of `target` over `background`, nothing marked.
    void start(const SDL_Surface* target, SDL_Color background);
    // The target is drawn in a way this does not follow: the next frame redraws it whole.
    void forget() { target_ = nullptr; }
    void clearMarks();
    void markAll();
    // The tiles under target pixels `r`, those on the target.
    void mark(const SDL_Rect& r);
    bool anyMarked(const SDL_Rect& r) const;
    bool allMarked(const SDL_Rect& r) const;
    // Calls `fill(rect)` for each row's runs of marked tiles, in target pixels.
    template <class Fill>
    void forEachRun(Fill fill) const;

  private:
    // The tiles under `r`, false when none are on the target.
    bool tilesOf(const SDL_Rect& r, int& c0, int& r0, int& c1, int& r1) const;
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
