#pragma once
// Rectangles filled straight into the surface a software renderer draws into, pixel for pixel
// as SDL's own fill lays them down: an opaque colour copied, a translucent one blended with
// SDL's integer arithmetic (colour premultiplied, every product divided by 255 rounding down),
// but four pixels at a time where SDL's blended fill takes one, with a division a channel.
#include <SDL.h>

namespace sl {

// Fills the part of `rect` inside `clip` (target pixels) with `c`: copied when `blend` is off,
// else blended over what is there. False, drawing nothing, when the target is not a 32-bit
// surface of SDL's RGB888 or ARGB8888 layout, or `rect` is empty (SDL widens an empty
// rectangle to a pixel): SDL fills those itself.
bool fillDirect(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color c,
                bool blend);

}  // namespace sl
