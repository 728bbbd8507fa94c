#include "engine/backend/sdl/TurnedBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sl {
namespace {
constexpr int kFraction = 32;  // fixed-point bits of the source coordinates stepped along a row
constexpr double kOne = static_cast<double>(std::int64_t{1} << kFraction);

// The pixel centres x + 0.5 for which lo <= c + k (x + 0.5) < hi, widened by a pixel on each
// side (the row loop tests every pixel exactly); [first, last] may be empty.
void span(double c, double k, double lo, double hi, double& first, double& last) {
    if (std::fabs(k) < 1e-12) {
        if (c < lo || c >= hi) first = 1, last = 0;
        return;
    }
    double a = (lo - c) / k - 0.5, b = (hi - c) / k - 0.5;
    if (a > b) std::swap(a, b);
    first = std::max(first, std::floor(a) - 1);
    last = std::min(last, std::ceil(b) + 1);
}

// SDL's blend of a pixel with its own alpha over a 32-bit RGB pixel (its ARGB8888 to RGB888
// copy): red and blue in one multiply, green in another, alpha as "over".
inline Uint32 over(Uint32 s, Uint32 d, Uint32 a) {
    Uint32 s1 = s & 0xFF00FF, d1 = d & 0xFF00FF;
    d1 = (d1 + ((s1 - d1) * a >> 8)) & 0xFF00FF;
    Uint32 s2 = s & 0xFF00, d2 = d & 0xFF00;
    d2 = (d2 + ((s2 - d2) * a >> 8)) & 0xFF00;
    Uint32 da = a + ((d >> 24) * (a ^ 0xFF) >> 8);
    return d1 | d2 | (da << 24);
}

// How a part's pixels are changed as they are laid down: not at all, their alpha scaled (a
// fade), or their colour multiplied too.
enum class Mode { Plain, Faded, Tinted };

// Where a row's samples come from, and how they are laid down.
struct Sampler {
    const Uint8* pixels;  // the part's top left
    int pitch, w, h;
    std::int64_t dx, dy;        // source steps per target pixel, fixed point
    std::int64_t rowDx, rowDy;  // source steps per target row, fixed point
    std::ptrdiff_t ahead;       // target pixels to the next row drawn (none on the last)
    const Uint8* alphaOf;       // the modulated alpha of each alpha
    SDL_Color colour;           // multiplied in, alpha too
    const RowEdges* edges;      // stretches mix neighbouring source rows where these say
    int partX, partY;           // the part's top left in the picture, which edges count from

    const Uint32* at(std::int64_t x, std::int64_t y) const {
        return reinterpret_cast<const Uint32*>(pixels + y * pitch) + x;
    }
    bool inside(std::int64_t x, std::int64_t y) const {
        return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(w) &&
               static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(h);
    }
};

template <Mode M>
inline void put(Uint32& d, Uint32 s, const Sampler& f) {
    Uint32 a = s >> 24;
    if constexpr (M != Mode::Plain) {
        a = f.alphaOf[a];
        if (a == 0) return;
        if constexpr (M == Mode::Tinted) {
            SDL_Color m = f.colour;
            s = ((s >> 16 & 0xFF) * m.r / 255) << 16 | ((s >> 8 & 0xFF) * m.g / 255) << 8 |
                (s & 0xFF) * m.b / 255;
        }
        s = (s & 0xFFFFFF) | a << 24;
    } else if (a == 0) {
        return;
    }
    d = a == 0xFF ? s : over(s, d, a);
}

#if defined(__SSE2__)
// x * a modulo 2^32 in each lane, for a < 256 in both halves of its lane: SSE2 multiplies
// only 16-bit halves, so the low half's carry is added into the high one.
inline __m128i times(__m128i x, __m128i a) {
    __m128i low = _mm_mullo_epi16(x, a), carry = _mm_mulhi_epu16(x, a);
    return _mm_add_epi32(low, _mm_slli_epi32(carry, 16));
}

// put() on four pixels at once, lane by lane the same arithmetic, for all but tinted parts:
// where a part is partly transparent (edges, smoke) one pixel at a time pays a mispredicted
// branch or two a pixel.
template <Mode M>
inline void put4(Uint32* out, __m128i s, const Sampler& f) {
    __m128i a = _mm_srli_epi32(s, 24), zero = _mm_setzero_si128();
    if constexpr (M == Mode::Faded) {
        // a * fade / 255 rounded down, as alphaOf has it: x / 255 is (x + 1 + x / 256) / 256
        // for x <= 255 * 255.
        __m128i x = _mm_mullo_epi16(a, _mm_set1_epi32(f.colour.a));
        x = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi32(1)), _mm_srli_epi16(x, 8));
        a = _mm_srli_epi16(x, 8);
    }
    __m128i clear = _mm_cmpeq_epi32(a, zero);
    if (_mm_movemask_epi8(clear) == 0xFFFF) return;
    __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(0xFF));
    auto* at = reinterpret_cast<__m128i*>(out);
    __m128i d = _mm_loadu_si128(at);
    // over(), four times.
    __m128i both = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    __m128i rb = _mm_set1_epi32(0xFF00FF), g = _mm_set1_epi32(0xFF00);
    __m128i s1 = _mm_and_si128(s, rb), d1 = _mm_and_si128(d, rb);
    d1 =
        _mm_and_si128(_mm_add_epi32(d1, _mm_srli_epi32(times(_mm_sub_epi32(s1, d1), both), 8)), rb);
    __m128i s2 = _mm_and_si128(s, g), d2 = _mm_and_si128(d, g);
    d2 = _mm_and_si128(_mm_add_epi32(d2, _mm_srli_epi32(times(_mm_sub_epi32(s2, d2), both), 8)), g);
    __m128i rest = _mm_xor_si128(a, _mm_set1_epi32(0xFF));
    __m128i da = _mm_add_epi32(a, _mm_srli_epi32(_mm_mullo_epi16(_mm_srli_epi32(d, 24), rest), 8));
    __m128i mixed = _mm_or_si128(_mm_or_si128(d1, d2), _mm_slli_epi32(da, 24));
    // Opaque lanes take the source with its alpha, clear ones keep what is there.
    __m128i source =
        _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(0xFFFFFF)), _mm_slli_epi32(a, 24));
    __m128i r = _mm_or_si128(_mm_and_si128(opaque, source), _mm_andnot_si128(opaque, mixed));
    r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
    _mm_storeu_si128(at, r);
}
#endif

// A plain run of source pixels over as many target pixels, four at a time where the four are
// all opaque (copied as they are) or all transparent (nothing to do), as a recoiling gun's
// parts are but at their edges.
template <Mode M>
void run(Uint32* out, const Uint32* s, int n, const Sampler& f) {
    int k = 0;
#if defined(__SSE2__)
    if constexpr (M != Mode::Tinted)
        for (; k + 4 <= n; k += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
            if constexpr (M == Mode::Plain) {
                int alphas = 0x8888;  // the mask bits of each pixel's alpha byte
                if ((_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))) & alphas) == alphas) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
                    continue;
                }
            }
            put4<M>(out + k, v, f);
        }
#endif
    for (; k + 4 <= n; k += 4) {
        Uint32 all = s[k] & s[k + 1] & s[k + 2] & s[k + 3];
        if (M == Mode::Plain && all >> 24 == 0xFF) {
            std::memcpy(out + k, s + k, 4 * sizeof(Uint32));
            continue;
        }
        if ((s[k] | s[k + 1] | s[k + 2] | s[k + 3]) >> 24 == 0) continue;
        for (int j = k; j < k + 4; ++j) put<M>(out[j], s[j], f);
    }
    for (; k < n; ++k) put<M>(out[k], s[k], f);
}

// `a` moved towards `b` by w / 256 (w up to 128), channel by channel. A transparent pixel takes
// the other's colour, so an edge fades out instead of darkening towards black.
inline Uint32 mix(Uint32 a, Uint32 b, Uint32 w) {
    if (b >> 24 == 0) b = a & 0xFFFFFF;
    if (a >> 24 == 0) a = b & 0xFFFFFF;
    Uint32 a1 = a & 0xFF00FF, b1 = b & 0xFF00FF, a2 = a >> 8 & 0xFF00FF, b2 = b >> 8 & 0xFF00FF;
    a1 = (a1 + ((b1 - a1) * w >> 8)) & 0xFF00FF;
    a2 = (a2 + ((b2 - a2) * w >> 8)) & 0xFF00FF;
    return a1 | a2 << 8;
}

#if defined(__SSE2__)
// mix() on four pixels, each with its own weight (in the low byte of its lane).
inline __m128i mix4(__m128i a, __m128i b, __m128i w) {
    const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(0xFFFFFF);
    __m128i clearA = _mm_cmpeq_epi32(_mm_srli_epi32(a, 24), zero);
    __m128i clearB = _mm_cmpeq_epi32(_mm_srli_epi32(b, 24), zero);
    b = _mm_or_si128(_mm_andnot_si128(clearB, b), _mm_and_si128(clearB, _mm_and_si128(a, rgb)));
    a = _mm_or_si128(_mm_andnot_si128(clearA, a), _mm_and_si128(clearA, _mm_and_si128(b, rgb)));
    // The weight in every 16-bit channel of its pixel.
    __m128i w16 = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    __m128i wLow = _mm_unpacklo_epi32(w16, w16), wHigh = _mm_unpackhi_epi32(w16, w16);
    auto half = [&](__m128i x, __m128i y, __m128i weight) {
        __m128i diff = _mm_sub_epi16(y, x);
        return _mm_add_epi16(x, _mm_srai_epi16(_mm_mullo_epi16(diff, weight), 8));
    };
    __m128i lo = half(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wLow);
    __m128i hi = half(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), wHigh);
    return _mm_packus_epi16(lo, hi);
}
#endif

// A stretch along source row y as run() lays it, each sample mixed with the row above or below
// by how far its source point `fy` (fixed point, stepping by dy) lies from row y's middle; the
// rows just outside the part (y = -1 or h) are transparent ones, so where the picture's outline
// runs along the part's top or bottom it fades out too. Only where the rows differ in coverage
// is anything mixed: the rest is a plain run.
template <Mode M>
void smoothRun(Uint32* out, std::int64_t x, std::int64_t y, int n, std::int64_t fy, std::int64_t dy,
               double perDy, const Sampler& f) {
    constexpr std::int64_t half = std::int64_t{1} << (kFraction - 1);
    constexpr std::int64_t fraction = (std::int64_t{1} << kFraction) - 1;
    auto rowAt = [&](std::int64_t r) { return r >= 0 && r < f.h ? f.at(x, r) : nullptr; };
    const Uint32 *row = rowAt(y), *above = rowAt(y - 1), *below = rowAt(y + 1);
    // The sample point crosses the row's middle once at most: before it the row above is the
    // nearer neighbour, after it the row below (the other way round when dy runs upwards).
    std::int64_t d0 = (fy & fraction) - half;
    int cross = n;
    if (dy != 0 && (d0 < 0) == (dy > 0)) {
        // The steps before the middle: |d0| / |dy| rounded down, by the reciprocal given.
        auto steps = static_cast<std::int64_t>(static_cast<double>(d0 < 0 ? -d0 : d0) * perDy);
        const std::int64_t step = dy < 0 ? -dy : dy, distance = d0 < 0 ? -d0 : d0;
        while (steps * step > distance) --steps;
        while ((steps + 1) * step <= distance) ++steps;
        cross = static_cast<int>(std::min<std::int64_t>(n, steps + 1));
    }
    auto mixed = [&](int j, const Uint32* other) {
        Uint32 s = row ? row[j] : 0, o = other ? other[j] : 0;
        if (s != o) {
            std::int64_t d = ((fy + j * dy) & fraction) - half;
            s = mix(s, o, static_cast<Uint32>((d < 0 ? -d : d) >> (kFraction - 8)));
        }
        if (s >> 24) put<M>(out[j], s, f);
    };
    auto plain = [&](int from, int to) {
        if (row && to > from) run<M>(out + from, row + from, to - from, f);
    };
    // The picture's rows and columns of this stretch.
    const int top = f.partY + static_cast<int>(y), left = f.partX + static_cast<int>(x);
    for (int part = 0; part < 2; ++part) {
        const int from = part == 0 ? 0 : cross, to = part == 0 ? cross : n;
        if (from >= to) continue;
        const bool towardsAbove = (d0 < 0) == (part == 0);
        const Uint32* other = towardsAbove ? above : below;
        // Rows y - 1 and y, or y and y + 1, in the picture's count; the part's own top and
        // bottom are the picture's where the part reaches them, else the rows beyond count.
        const int between = towardsAbove ? top - 1 : top;
        int at = from;
        const auto* last = f.edges->end(between);
        // The first span that ends past this stretch's start, then those that begin before its end.
        const auto* e =
            std::lower_bound(f.edges->begin(between), last, left + from,
                             [](const std::pair<int, int>& s, int x) { return s.second <= x; });
        for (; e != last && e->first - left < to; ++e) {
            int a = std::max(from, e->first - left), b = std::min(to, e->second - left);
            plain(at, a);
            for (int j = a; j < b; ++j) mixed(j, other);
            at = b;
        }
        plain(at, to);
    }
}

// Each target pixel on its own: any turn and scale.
template <Mode M>
void samples(Uint32* out, int count, std::int64_t fx, std::int64_t fy, const Sampler& shared) {
    // A copy of its own: the target's pixels cannot alias it, so it stays in registers.
    const Sampler f = shared;
    int i = 0;
#if defined(__SSE2__)
    if constexpr (M != Mode::Tinted)
        for (; i + 4 <= count; i += 4) {
            auto next = [&] {
                std::int64_t x = fx >> kFraction, y = fy >> kFraction;
                fx += f.dx, fy += f.dy;
                return static_cast<int>(f.inside(x, y) ? *f.at(x, y) : 0);
            };
            // In registers, not through memory: four narrow stores read back as one wide load
            // wait for the stores to land.
            int s0 = next(), s1 = next(), s2 = next(), s3 = next();
            put4<M>(out + i, _mm_setr_epi32(s0, s1, s2, s3), f);
        }
#endif
    for (; i < count; ++i, fx += f.dx, fy += f.dy) {
        std::int64_t x = fx >> kFraction, y = fy >> kFraction;
        if (f.inside(x, y)) put<M>(out[i], *f.at(x, y), f);
    }
}

// The steps from `from` (fixed point) by `step` before `to` is reached: the least n with
// from + n * step >= to, for from < to and step > 0. A multiply by the reciprocal and a check,
// since integer division on every stretch would cost more than the stretch's pixels.
inline std::int64_t stepsTo(std::int64_t from, std::int64_t to, std::int64_t step, double perStep) {
    auto n = static_cast<std::int64_t>(static_cast<double>(to - from) * perStep);
    while (from + n * step < to) ++n;
    while (n > 0 && from + (n - 1) * step >= to) --n;
    return n;
}

// A small turn at about the picture's own size: a row of the target runs along a row of the
// source one pixel a step for many steps, so it is laid down in stretches, each a plain run of
// source pixels, until the source row changes or a step skips or repeats a pixel.
template <Mode M>
void stretches(Uint32* out, int count, std::int64_t fx, std::int64_t fy, const Sampler& shared) {
    const Sampler f = shared;  // in registers, as in samples()
    constexpr std::int64_t one = std::int64_t{1} << kFraction;
    std::int64_t e = f.dx - one;  // how far each step drifts from exactly one source pixel
    double perDy = f.dy ? 1.0 / static_cast<double>(f.dy < 0 ? -f.dy : f.dy) : 0;
    double perE = e ? 1.0 / static_cast<double>(e < 0 ? -e : e) : 0;
    for (int i = 0; i < count;) {
        std::int64_t x = fx >> kFraction, y = fy >> kFraction;
        // Steps while the source row stays y: fy + n dy stays inside [y, y + 1).
        std::int64_t rowSteps = f.dy > 0   ? stepsTo(fy, (y + 1) << kFraction, f.dy, perDy)
                                : f.dy < 0 ? stepsTo(-fy, -(y << kFraction) + 1, -f.dy, perDy)
                                           : count;
        // Steps while x moves by exactly one: the fraction plus n e stays inside [0, 1).
        std::int64_t frac = fx - (x << kFraction);
        std::int64_t pixelSteps = e > 0   ? stepsTo(frac, one, e, perE)
                                  : e < 0 ? stepsTo(-frac, 1, -e, perE)
                                          : count;
        int n = static_cast<int>(std::min<std::int64_t>({rowSteps, pixelSteps, count - i}));
        // The next row asked for now, source and target, is in the cache when it is drawn:
        // the jumps from source row to source row leave the processor's own prefetching behind.
        auto sx = std::clamp<std::int64_t>((fx + f.rowDx) >> kFraction, 0, f.w - 1),
             sy = std::clamp<std::int64_t>((fy + f.rowDy) >> kFraction, 0, f.h - 1);
        const auto* from = reinterpret_cast<const char*>(f.at(sx, sy));
        const auto* to =
            reinterpret_cast<const char*>(f.at(std::min<std::int64_t>(sx + n - 1, f.w - 1), sy));
        for (; from < to; from += 64) __builtin_prefetch(from);
        __builtin_prefetch(to);
        const auto *at = reinterpret_cast<const char*>(out + i + f.ahead),
                   *end = reinterpret_cast<const char*>(out + i + n - 1 + f.ahead);
        for (; at < end; at += 64) __builtin_prefetch(at, 1);
        __builtin_prefetch(end, 1);
        // Along the stretch x steps by one on row y: only the part over the source is drawn.
        std::int64_t k0 = std::max<std::int64_t>(0, -x), k1 = std::min<std::int64_t>(n, f.w - x);
        if (k1 > k0 && f.edges && y >= -1 && y <= f.h)
            smoothRun<M>(out + i + k0, x + k0, y, static_cast<int>(k1 - k0), fy + k0 * f.dy, f.dy,
                         perDy, f);
        else if (k1 > k0 && static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(f.h))
            run<M>(out + i + k0, f.at(x + k0, y), static_cast<int>(k1 - k0), f);
        i += n;
        fx += n * f.dx;
        fy += n * f.dy;
    }
}
}  // namespace

RowEdges::RowEdges(const SDL_Surface* picture) {
    const int w = picture->w, h = picture->h;
    auto alpha = [&](int x, int r) {
        return static_cast<const Uint32*>(picture->pixels)[r * (picture->pitch / 4) + x] >> 24;
    };
    start_.reserve(static_cast<std::size_t>(h) + 2);
    for (int r = -1; r < h; ++r) {
        start_.push_back(static_cast<int>(spans_.size()));
        // Beyond its top and bottom a picture goes on as its first and last rows do: a picture
        // covered to its border was cut there to meet another, and an edge faded on both sides
        // of a cut would show what is behind through the seam. Its own outline lies inside it.
        if (r < 0 || r + 1 >= h) continue;
        int x = 0;
        while (x < w) {
            // The picture's outline against what lies behind it: where coverage changes. Inside,
            // colour edges step as before, under the outlines every part is drawn with.
            auto differs = [&](int c) { return alpha(c, r) != alpha(c, r + 1); };
            if (!differs(x)) {
                ++x;
                continue;
            }
            int from = x;
            while (x < w && differs(x)) ++x;
            spans_.push_back({from, x});
        }
    }
    start_.push_back(static_cast<int>(spans_.size()));
    start_.push_back(static_cast<int>(spans_.size()));  // rows beyond: no spans
}

bool blitTurned(SDL_Surface* target, const SDL_Rect& clip, const TurnedPart& p) {
    const SDL_PixelFormat* format = target->format;
    const SDL_Surface* src = p.source;
    if (format->BytesPerPixel != 4 || format->Rmask != 0xFF0000 || format->Gmask != 0xFF00 ||
        format->Bmask != 0xFF || !src || src->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        p.part.w <= 0 || p.part.h <= 0)
        return false;
    double ax = p.lowRight.x - p.lowLeft.x, ay = p.lowRight.y - p.lowLeft.y;
    double ux = p.upLeft.x - p.lowLeft.x, uy = p.upLeft.y - p.lowLeft.y;
    double det = ax * uy - ay * ux;
    if (std::fabs(det) < 1e-6) return false;
    // Target to source: s = (left, bottom) + A (t - lowLeft), where A takes the part's
    // across edge to (right - left, 0) and its up edge to (0, top - bottom).
    double du = p.right - p.left, dv = p.top - p.bottom;
    double a00 = du * uy / det, a01 = -du * ux / det;
    double a10 = -dv * ay / det, a11 = dv * ax / det;
    // The source's own origin is the part's top left, so the bounds test is against w and h.
    double sx0 = p.left - p.part.x - a00 * p.lowLeft.x - a01 * p.lowLeft.y;
    double sy0 = p.bottom - p.part.y - a10 * p.lowLeft.x - a11 * p.lowLeft.y;

    float ys[4] = {p.lowLeft.y, p.lowRight.y, p.upLeft.y, p.lowRight.y + p.upLeft.y - p.lowLeft.y};
    float xs[4] = {p.lowLeft.x, p.lowRight.x, p.upLeft.x, p.lowRight.x + p.upLeft.x - p.lowLeft.x};
    SDL_Rect bounds{0, 0, target->w, target->h}, area;
    if (!SDL_IntersectRect(&bounds, &clip, &area)) return true;
    int y0 = std::max(area.y, static_cast<int>(std::floor(*std::min_element(ys, ys + 4))));
    int y1 =
        std::min(area.y + area.h - 1, static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))));
    double xMin = std::max<double>(area.x, std::floor(*std::min_element(xs, xs + 4)));
    double xMax = std::min<double>(area.x + area.w - 1, std::ceil(*std::max_element(xs, xs + 4)));

    Uint8 alphaOf[256];
    for (int a = 0; a < 256; ++a) alphaOf[a] = static_cast<Uint8>(a * p.modulate.a / 255);
    const SDL_Color& m = p.modulate;
    Mode mode = (m.r & m.g & m.b) != 0xFF ? Mode::Tinted : m.a != 0xFF ? Mode::Faded : Mode::Plain;
    Sampler f{static_cast<const Uint8*>(src->pixels) +
                  static_cast<std::ptrdiff_t>(p.part.y) * src->pitch + p.part.x * 4,
              src->pitch,
              p.part.w,
              p.part.h,
              static_cast<std::int64_t>(std::llround(a00 * kOne)),
              static_cast<std::int64_t>(std::llround(a10 * kOne)),
              static_cast<std::int64_t>(std::llround(a01 * kOne)),
              static_cast<std::int64_t>(std::llround(a11 * kOne)),
              target->pitch / 4,
              alphaOf,
              m,
              p.smooth ? p.edges : nullptr,
              p.part.x,
              p.part.y};
    // Stretches pay when a row of the target stays on one source row for a good while.
    bool stretched = std::fabs(a00 - 1) < 1.0 / 16 && std::fabs(a10) < 1.0 / 8;
    auto* draw =
        mode == Mode::Tinted  ? (stretched ? stretches<Mode::Tinted> : samples<Mode::Tinted>)
        : mode == Mode::Faded ? (stretched ? stretches<Mode::Faded> : samples<Mode::Faded>)
                              : (stretched ? stretches<Mode::Plain> : samples<Mode::Plain>);
    for (int y = y0; y <= y1; ++y) {
        double cy = y + 0.5;
        // Source x and y along this row, as c + k * (pixel centre x).
        double cx = sx0 + a01 * cy, cyy = sy0 + a11 * cy;
        double first = xMin, last = xMax;
        span(cx, a00, 0, p.part.w, first, last);
        // Smooth stretches reach half a pixel past the top and bottom rows, where they fade out.
        double edge = stretched && f.edges ? 0.5 : 0;
        span(cyy, a10, -edge, p.part.h + edge, first, last);
        if (first > last) continue;
        int x = static_cast<int>(first), count = static_cast<int>(last) - x + 1;
        double centre = x + 0.5;
        auto fx = static_cast<std::int64_t>(std::floor((cx + a00 * centre) * kOne));
        auto fy = static_cast<std::int64_t>(std::floor((cyy + a10 * centre) * kOne));
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * target->pitch) +
                    x;
        if (y == y1) f.ahead = 0;
        draw(out, count, fx, fy, f);
    }
    return true;
}

}  // namespace sl
