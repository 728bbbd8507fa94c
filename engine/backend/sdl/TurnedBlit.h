#pragma once
// A picture drawn upright or turned straight into the surface a software renderer draws into:
// every target pixel whose centre falls inside the drawn parallelogram takes the nearest
// picture pixel, blended over what is there as SDL blends a copy, in one pass. SDL's own
// turned copy first scales the part into a new surface, turns that into another and then
// blends it, several times the work for the small turns of a recoiling gun; its upright
// textured rectangle is slower than the plain runs of source pixels laid down here too.
#include <SDL.h>

namespace sl {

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
};

// False, drawing nothing, when `target` is not 32-bit RGB with red, green and blue in the
// bytes ARGB8888 has them in, or the part is degenerate. `clip` is in target pixels.
bool blitTurned(SDL_Surface* target, const SDL_Rect& clip, const TurnedPart& p);

}  // namespace sl
