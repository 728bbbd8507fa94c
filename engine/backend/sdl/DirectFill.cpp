#include "engine/backend/sdl/DirectFill.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sl {
namespace {

// x / 255 rounded down, for x up to 255 * 255, without a division.
inline Uint32 by255(Uint32 x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// One pixel as SDL blends it: each channel kept by `keep` (255 - alpha) and the premultiplied
// colour added, alpha too; `mask` drops the alpha byte of a surface that has none.
inline Uint32 blendPixel(Uint32 d, Uint32 keep, Uint32 add, Uint32 mask) {
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= (by255((d >> shift & 0xFF) * keep) + (add >> shift & 0xFF)) << shift;
    return out & mask;
}

void blendRow(Uint32* out, int n, Uint32 keep, Uint32 add, Uint32 mask) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i add16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(add)), zero);
    const __m128i mask32 = _mm_set1_epi32(static_cast<int>(mask));
    auto half = [&](__m128i d) {  // two pixels, a channel a 16-bit lane
        __m128i t = _mm_mullo_epi16(d, keep16);
        t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        return _mm_add_epi16(t, add16);
    };
    for (; x + 4 <= n; x += 4) {
        auto* at = reinterpret_cast<__m128i*>(out + x);
        __m128i d = _mm_loadu_si128(at);
        __m128i r =
            _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(at, _mm_and_si128(r, mask32));
    }
#endif
    for (; x < n; ++x) out[x] = blendPixel(out[x], keep, add, mask);
}

}  // namespace

bool fillDirect(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color c,
                bool blend) {
    const Uint32 format = target->format->format;
    if ((format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) || rect.w <= 0 ||
        rect.h <= 0)
        return false;
    SDL_Rect bounds{0, 0, target->w, target->h}, inside, area;
    if (!SDL_IntersectRect(&bounds, &clip, &inside) || !SDL_IntersectRect(&inside, &rect, &area))
        return true;
    const bool hasAlpha = format == SDL_PIXELFORMAT_ARGB8888;
    auto row = [&](int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * target->pitch) +
               area.x;
    };
    if (!blend) {
        const Uint32 colour = SDL_MapRGBA(target->format, c.r, c.g, c.b, c.a);
        for (int y = area.y; y < area.y + area.h; ++y) std::fill_n(row(y), area.w, colour);
        return true;
    }
    // What SDL adds to every pixel: the colour times its alpha, and the alpha itself.
    const Uint32 a = c.a;
    const Uint32 add = a << 24 | by255(c.r * a) << 16 | by255(c.g * a) << 8 | by255(c.b * a);
    const Uint32 mask = hasAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    for (int y = area.y; y < area.y + area.h; ++y) blendRow(row(y), area.w, 255 - a, add, mask);
    return true;
}

}  // namespace sl
