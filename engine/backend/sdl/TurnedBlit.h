#pragma once
// A picture drawn upright or turned straight into the surface a software renderer draws into:
// every target pixel whose centre falls inside the drawn parallelogram takes the nearest
// picture pixel, blended over what is there as SDL blends a copy, in one pass. SDL's own
// turned copy first scales the part into a new surface, turns that into another and then
// blends it, several times the work for the small turns of a recoiling gun; its upright
// textured rectangle is slower than the plain runs of source pixels laid down here too.
#include <SDL.h>

#include <utility>
#include <vector>

namespace sl {

// Where each row of a picture differs in coverage from the next: spans of columns, so a smooth
// turned copy mixes neighbouring rows only there and copies the rest as it is. Rows -1 and h
// repeat the first and last rows, so no edge is smoothed along the picture's own border.
class RowEdges {
  public:
    explicit RowEdges(const SDL_Surface* picture);  // 32-bit pixels
    // The [from, to) column spans where rows r and r + 1 differ, for r from -1 to h - 1; none
    // for rows beyond those, which are all transparent.
    const std::pair<int, int>* begin(int r) const { return spans_.data() + start_[index(r)]; }
    const std::pair<int, int>* end(int r) const { return spans_.data() + start_[index(r) + 1]; }

  private:
    std::size_t index(int r) const {
        // Past either end: the last two entries, between which there are no spans.
        return r >= -1 && static_cast<std::size_t>(r) + 2 < start_.size()
                   ? static_cast<std::size_t>(r + 1)
                   : start_.size() - 2;
    }
    std::vector<std::pair<int, int>> spans_;
    std::vector<int> start_;  // per row r + 1, the first of its spans; one more at the end
};

struct TurnedPart {
    const SDL_Surface* source = nullptr;  // 32-bit ARGB pixels
    SDL_Rect part{};                      // the source pixels drawn, from the top left
    // Where the part's corners land in target pixels: its lower left (part.x, part.y + part.h),
    // lower right and upper left, so a mirrored part simply has its corners swapped.
    SDL_FPoint lowLeft{}, lowRight{}, upLeft{};
    // The part's source coordinates at those corners (part's bounds unless the drawn uv is a
    // fraction of a pixel inside them): x at the left and right, y at the bottom and top.
    float left = 0, right = 0, bottom = 0, top = 0;
    SDL_Color modulate{255, 255, 255, 255};  // multiplied into every pixel, alpha too
    // A small turn at about the picture's own size takes each sample from two source rows,
    // mixed by its distance from the nearer row's middle, so a turned edge runs smoothly instead
    // of stepping a whole pixel where the source row changes (larger turns stay nearest-pixel).
    bool smooth = false;
    const RowEdges* edges = nullptr;  // of `source`; smoothing needs them
};

// False, drawing nothing, when `target` is not 32-bit RGB with red, green and blue in the
// bytes ARGB8888 has them in, or the part is degenerate. `clip` is in target pixels.
bool blitTurned(SDL_Surface* target, const SDL_Rect& clip, const TurnedPart& p);

}  // namespace sl
