#pragma once
// A picture drawn upright or turned straight into the surface a software renderer draws into:
// every target pixel whose centre falls inside the drawn parallelogram takes the nearest
// picture pixel, blended over what is there as SDL blends a copy, in one pass. SDL's own
// turned copy first scales the part into a new surface, turns that into another and then
// blends it, several times the work for the small turns of a recoiling gun; its upright
// textured rectangle is slower than the plain runs of source pixels laid down here too.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl {

// Where a picture is covered, made once a picture from its pixels: the columns of each row
// that hold anything not wholly transparent, so a copy leaves the rest of the row alone
// without reading it, and where each row differs in coverage from the next, a bit for each
// column, so a smooth turned copy mixes neighbouring rows only there and copies the rest as it
// is. No edge runs along the picture's own top or bottom: a picture covered to its border was
// cut there to meet another, and an edge faded on both sides of a cut would show what is
// behind it.
class Coverage {
  public:
    explicit Coverage(const SDL_Surface* picture);  // 32-bit pixels

    struct Columns {
        int first = 0, end = 0;  // [first, end), empty when first >= end
    };
    // Of row r: every pixel not wholly transparent lies in them; none for rows outside.
    Columns columns(int r) const {
        return r >= 0 && static_cast<std::size_t>(r) < columns_.size() ? columns_[r] : Columns{};
    }
    // Those of rows r - 1 to r + 1, for r from -1 to h; none for rows beyond.
    Columns near(int r) const {
        return r >= -1 && static_cast<std::size_t>(r + 1) < near_.size() ? near_[r + 1] : Columns{};
    }
    // The bits of columns [column, column + 64), lowest first, set where rows r and r + 1
    // differ; none for r outside 0 .. h - 2. `column` is at least 0.
    std::uint64_t edges(int r, int column) const { return bits(words_, pairs_, r, column); }
    // Those of rows r - 1 and r together: where row r differs from either neighbour.
    std::uint64_t edgesBeside(int r, int column) const {
        return bits(beside_, pairs_ + 1, r, column);
    }

  private:
    std::vector<Columns> columns_;  // a row each
    std::vector<Columns> near_;     // a row each from -1 to h
    int pairs_ = 0;                 // row pairs: h - 1
    std::size_t stride_ = 1;        // words a row pair, one more than its columns need (clear)
    std::vector<std::uint64_t> words_, beside_;  // beside_: a row each

    std::uint64_t bits(const std::vector<std::uint64_t>& plane, int rows, int r, int column) const {
        if (r < 0 || r >= rows) return 0;
        if (static_cast<std::size_t>(column >> 6) >= stride_ - 1) return 0;
        const std::uint64_t* at = plane.data() + static_cast<std::size_t>(r) * stride_ +
                                  static_cast<std::size_t>(column >> 6);
        const int shift = column & 63;
        return shift ? at[0] >> shift | at[1] << (64 - shift) : at[0];
    }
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
    // Of `source`, when known: smoothing needs it, and with it nothing is read where the
    // picture is transparent.
    const Coverage* coverage = nullptr;
};

// False, drawing nothing, when `target` is not 32-bit RGB with red, green and blue in the
// bytes ARGB8888 has them in, or the part is degenerate. `clip` is in target pixels.
bool blitTurned(SDL_Surface* target, const SDL_Rect& clip, const TurnedPart& p);

}  // namespace sl
