#include "engine/backend/sdl/TurnedBlit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sl {
namespace {
constexpr int kFraction = 32;  // fixed-point bits of the source coordinates stepped along a row
constexpr std::int64_t kUnit = std::int64_t{1} << kFraction;  // one source pixel
constexpr std::int64_t kHalf = kUnit / 2, kFractionMask = kUnit - 1;
constexpr double kOne = static_cast<double>(kUnit);

// The pixel centres x + 0.5 for which lo <= c + k (x + 0.5) < hi, as one row of a part sees
// its source bounds along one axis, widened by a pixel on each side (the row loop tests every
// pixel exactly). Made once a part, so each row costs a few multiplies: no division.
class Span {
  public:
    Span(double k, double lo, double hi) : flat_(std::fabs(k) < 1e-12), lo_(lo), hi_(hi) {
        if (!flat_) perK_ = 1 / k;
    }
    // [first, last] narrowed to the pixels of the row where the axis is at c; may be empty.
    void narrow(double c, double& first, double& last) const {
        if (flat_) {
            if (c < lo_ || c >= hi_) first = 1, last = 0;
            return;
        }
        if (first > last) return;
        double a = (lo_ - c) * perK_ - 0.5, b = (hi_ - c) * perK_ - 0.5;
        if (a > b) std::swap(a, b);
        // Within the row first, so the whole part of either end fits a 64-bit integer.
        const double from = first - 2, to = last + 2;
        first = std::max(first, whole(std::clamp(a, from, to)) - 1);
        last = std::min(last, whole(std::clamp(b, from, to)) + 2);
    }

  private:
    static double whole(double v) {  // rounded down
        const auto t = static_cast<double>(static_cast<std::int64_t>(v));
        return t > v ? t - 1 : t;
    }
    bool flat_;
    double lo_, hi_, perK_ = 0;
};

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
    const Uint32* end;         // the end of the picture's pixels
    std::int64_t dx, dy;       // source steps per target pixel, fixed point
    const Uint8* alphaOf;      // the modulated alpha of each alpha
    SDL_Color colour;          // multiplied in, alpha too
    const Coverage* coverage;  // of the picture, or null: not known
    int partX, partY;          // the part's top left in the picture, which coverage counts from

    const Uint32* at(std::int64_t x, std::int64_t y) const {
        return reinterpret_cast<const Uint32*>(pixels + y * pitch) + x;
    }
    // The columns of the part's row y that may hold anything but transparent pixels.
    Coverage::Columns covered(std::int64_t y) const {
        if (static_cast<std::uint64_t>(y) >= static_cast<std::uint64_t>(h)) return {};
        if (!coverage) return {0, w};
        return inPart(coverage->columns(partY + static_cast<int>(y)));
    }
    // Those of rows y - 1 to y + 1, y from -1 to h, for a smooth copy (which has coverage).
    Coverage::Columns coveredNear(std::int64_t y) const {
        return inPart(coverage->near(partY + static_cast<int>(y)));
    }
    Coverage::Columns inPart(Coverage::Columns c) const {
        return {std::max(c.first - partX, 0), std::min(c.end - partX, w)};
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

// put() on four pixels at once, lane by lane the same arithmetic: where a part is partly
// transparent (edges, smoke) one pixel at a time pays a mispredicted branch or two a pixel.
template <Mode M>
inline void put4(Uint32* out, __m128i s, const Sampler& f) {
    __m128i zero = _mm_setzero_si128();
    if constexpr (M == Mode::Tinted) {
        // Every channel, alpha too, times its own of the colour / 255 rounded down, as put()
        // has it: x / 255 is (x + 1 + x / 256) / 256 for x <= 255 * 255.
        const SDL_Color m = f.colour;
        const __m128i by = _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a);
        auto scaled = [&](__m128i channels) {
            __m128i x = _mm_mullo_epi16(channels, by);
            x = _mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8));
            return _mm_srli_epi16(x, 8);
        };
        s = _mm_packus_epi16(scaled(_mm_unpacklo_epi8(s, zero)),
                             scaled(_mm_unpackhi_epi8(s, zero)));
    }
    __m128i a = _mm_srli_epi32(s, 24);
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

// Each target pixel on its own: any turn and scale. Every sample lies inside the part.
template <Mode M>
void samples(Uint32* __restrict out, int count, std::int64_t fx, std::int64_t fy,
             const Sampler& shared) {
    // A copy of its own: the target's pixels cannot alias it, so it stays in registers.
    const Sampler f = shared;
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        auto next = [&] {
            const Uint32 s = *f.at(fx >> kFraction, fy >> kFraction);
            fx += f.dx, fy += f.dy;
            return static_cast<int>(s);
        };
        // In registers, not through memory: four narrow stores read back as one wide load
        // wait for the stores to land.
        int s0 = next(), s1 = next(), s2 = next(), s3 = next();
        put4<M>(out + i, _mm_setr_epi32(s0, s1, s2, s3), f);
    }
#endif
    for (; i < count; ++i, fx += f.dx, fy += f.dy)
        put<M>(out[i], *f.at(fx >> kFraction, fy >> kFraction), f);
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

// How a row of the target walks along the source at a small turn at about the picture's own
// size: many steps of exactly one source pixel along one source row, so its samples are taken
// in stretches of plain runs. The same for every row of a part.
struct Walk {
    std::int64_t rise;    // |dy|: how far each step moves between source rows
    std::int64_t perRow;  // whole steps in one row's height, rise * perRow of it
    std::int64_t perRowRise;
    std::int64_t drift;  // how far each step strays from exactly one source pixel across
    double perRise, perDrift;

    explicit Walk(const Sampler& f)
        : rise(f.dy < 0 ? -f.dy : f.dy),
          perRow(rise ? kUnit / rise : 0),
          perRowRise(perRow * rise),
          drift(f.dx - kUnit),
          perRise(rise ? 1.0 / static_cast<double>(rise) : 0),
          perDrift(drift ? 1.0 / static_cast<double>(drift < 0 ? -drift : drift) : 0) {}

    // Steps from fx before x stops moving by exactly one pixel a step: at least one.
    std::int64_t untilSkip(std::int64_t fx) const {
        const std::int64_t frac = fx & kFractionMask;
        if (drift > 0) return stepsTo(frac, kUnit, drift, perDrift);
        if (drift < 0) return stepsTo(-frac, 1, -drift, perDrift);
        return std::numeric_limits<std::int64_t>::max();
    }
};

// One target row's walk: where its samples are and how many more stay on the current source
// row at one pixel a step.
class Stretches {
  public:
    Stretches(const Sampler& f, const Walk& walk, std::int64_t fx, std::int64_t fy)
        : f_(f), walk_(walk), fx_(fx), fy_(fy), toSkip_(walk.untilSkip(fx)) {
        // How far fy has to go to leave its row: up to a row.
        const std::int64_t y = fy >> kFraction;
        toRow_ = f.dy > 0   ? ((y + 1) << kFraction) - fy
                 : f.dy < 0 ? fy - (y << kFraction) + 1
                            : std::numeric_limits<std::int64_t>::max();
        onRow_ = walk.rise ? stepsTo(0, toRow_, walk.rise, walk.perRise)
                           : std::numeric_limits<std::int64_t>::max();
    }
    std::int64_t fx() const { return fx_; }
    std::int64_t fy() const { return fy_; }
    // Steps of the current stretch, at most `left`.
    int next(int left) const {
        return static_cast<int>(std::min<std::int64_t>({onRow_, toSkip_, left}));
    }
    void advance(int n) {
        fx_ += n * f_.dx;
        fy_ += n * f_.dy;
        toSkip_ -= n;
        onRow_ -= n;
        if (toSkip_ == 0) toSkip_ = walk_.untilSkip(fx_);
        if (walk_.rise == 0) return;
        toRow_ -= n * walk_.rise;
        if (onRow_ > 0) return;
        // Onto the next row, whose height takes perRow or one more steps.
        toRow_ += kUnit;
        onRow_ = walk_.perRowRise >= toRow_ ? walk_.perRow : walk_.perRow + 1;
    }

  private:
    const Sampler& f_;
    const Walk& walk_;
    std::int64_t fx_, fy_;
    std::int64_t toRow_;   // fixed point, in (0, 1]
    std::int64_t onRow_;   // steps left on the current row
    std::int64_t toSkip_;  // steps left before x skips or repeats a pixel
};

// Target pixels a turned row gathers from the source before laying them down in one run: the
// stretches along a source row are short at a recoil's turn (some thirty pixels at two
// degrees), and one long run blends faster than many short ones, each ending one by one.
constexpr int kLine = 512;

// `n` source pixels from `from` to `to`, which has room for kCopied - 1 more: kCopied at a
// time, reading up to kCopied - 1 pixels past the stretch where the source goes on that far.
// A copy of a fixed size is a few moves, where one of the stretch's own size would be a call.
constexpr int kCopied = 8;
inline void copyStretch(Uint32* __restrict to, const Uint32* from, int n, const Uint32* end) {
    if (from + ((n + kCopied - 1) & ~(kCopied - 1)) <= end) {
        for (int j = 0; j < n; j += kCopied)
            std::memcpy(to + j, from + j, kCopied * sizeof(Uint32));
        return;
    }
    std::memcpy(to, from, static_cast<std::size_t>(n) * sizeof(Uint32));
}

// A stretch of `n` samples along source row y at most 64, nearest pixels already in `line`:
// those whose row differs in coverage from the row on their side of the row's middle are moved
// towards that row by how far they lie from the middle.
inline void smoothStretch(Uint32* __restrict line, int n, std::int64_t x, std::int64_t fy,
                          const Sampler& f, const Walk& walk) {
    const std::int64_t y = fy >> kFraction;
    const int top = f.partY + static_cast<int>(y), left = f.partX + static_cast<int>(x);
    const std::uint64_t steps = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    if ((f.coverage->edgesBeside(top, left) & steps) == 0) return;
    const std::uint64_t above = f.coverage->edges(top - 1, left) & steps,
                        below = f.coverage->edges(top, left) & steps;
    if ((above | below) == 0) return;
    // Samples in the upper half of the row look to the row above, the others below; the
    // sample point crosses the middle once at most.
    const std::int64_t frac = fy & kFractionMask;
    const bool startsUpper = frac < kHalf;
    std::int64_t lead = n;
    if (f.dy > 0 && startsUpper) lead = stepsTo(frac, kHalf, f.dy, walk.perRise);
    if (f.dy < 0 && !startsUpper) lead = stepsTo(-frac, -kHalf + 1, -f.dy, walk.perRise);
    const std::uint64_t first = lead >= n ? steps : (std::uint64_t{1} << lead) - 1;
    const std::uint64_t upper = startsUpper ? first : steps & ~first;
    auto rowAt = [&](std::int64_t r) {
        return static_cast<std::uint64_t>(r) < static_cast<std::uint64_t>(f.h) ? f.at(x, r)
                                                                               : nullptr;
    };
    const Uint32 *over = rowAt(y - 1), *under = rowAt(y + 1);
    for (std::uint64_t mixing = (above & upper) | (below & ~upper); mixing; mixing &= mixing - 1) {
        const int j = std::countr_zero(mixing);
        const Uint32* other = upper >> j & 1 ? over : under;
        const Uint32 o = other ? other[j] : 0;
        if (line[j] == o) continue;
        const std::int64_t d = ((fy + j * f.dy) & kFractionMask) - kHalf;
        line[j] = mix(line[j], o, static_cast<Uint32>((d < 0 ? -d : d) >> (kFraction - 8)));
    }
}

// A small turn at about the picture's own size: a row of the target runs along a row of the
// source one pixel a step for many steps, so its samples are gathered stretch by stretch and
// laid down as one run, from the first sample that may be covered to the last. A smooth copy
// moves them towards the neighbouring row where coverage changes (smoothStretch()); rows beyond
// the part, which only it reaches, are transparent.
template <Mode M, bool Smooth>
void stretches(Uint32* __restrict out, int count, std::int64_t fx, std::int64_t fy,
               const Sampler& shared) {
    const Sampler f = shared;  // in registers, as in samples()
    if (!Smooth && f.dy == 0 && f.dx == kUnit) {
        // Upright at the picture's own size: the row is one run of source pixels.
        const std::int64_t x = fx >> kFraction, y = fy >> kFraction;
        const Coverage::Columns c = f.covered(y);
        const std::int64_t from = std::max<std::int64_t>(x, c.first),
                           to = std::min<std::int64_t>(x + count, c.end);
        if (from < to) run<M>(out + (from - x), f.at(from, y), static_cast<int>(to - from), f);
        return;
    }
    const Walk walk(f);
    Stretches walker(f, walk, fx, fy);
    Uint32 line[kLine + kCopied - 1];
    for (int i = 0; i < count;) {
        const int n = std::min(kLine, count - i);
        int low = n, high = 0;  // what of the line is gathered; zeros between stretches
        for (int j = 0; j < n;) {
            const int k = walker.next(n - j);
            const std::int64_t x = walker.fx() >> kFraction, y = walker.fy() >> kFraction;
            // What of the stretch may be covered: a smooth one takes coverage from the rows
            // beside it as well.
            const Coverage::Columns c = Smooth ? f.coveredNear(y) : f.covered(y);
            const int from = static_cast<int>(std::clamp<std::int64_t>(c.first - x, 0, k)),
                      to = static_cast<int>(std::clamp<std::int64_t>(c.end - x, 0, k));
            if (from < to) {
                Uint32* at = line + j + from;
                if (high > 0 && j + from > high)
                    std::memset(line + high, 0,
                                static_cast<std::size_t>(j + from - high) * sizeof(Uint32));
                if (!Smooth || static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(f.h))
                    copyStretch(at, f.at(x + from, y), to - from, f.end);
                else
                    std::memset(at, 0, static_cast<std::size_t>(to - from) * sizeof(Uint32));
                if constexpr (Smooth)
                    for (int s = from; s < to; s += 64)
                        smoothStretch(line + j + s, std::min(64, to - s), x + s,
                                      walker.fy() + s * f.dy, f, walk);
                low = std::min(low, j + from);
                high = j + to;
            }
            walker.advance(k);
            j += k;
        }
        if (low < high) run<M>(out + i + low, line + low, high - low, f);
        i += n;
    }
}
}  // namespace

Coverage::Coverage(const SDL_Surface* picture) {
    const int w = picture->w, h = picture->h;
    auto row = [&](int r) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(picture->pixels) +
                                               static_cast<std::ptrdiff_t>(r) * picture->pitch);
    };
    columns_.resize(static_cast<std::size_t>(std::max(h, 0)));
    for (int r = 0; r < h; ++r) {
        const Uint32* pixels = row(r);
        int first = 0, end = w;
        while (first < w && pixels[first] >> 24 == 0) ++first;
        while (end > first && pixels[end - 1] >> 24 == 0) --end;
        columns_[r] = {first, end};
    }
    near_.resize(static_cast<std::size_t>(std::max(h, 0)) + 2);
    for (int r = -1; r <= h; ++r) {
        Columns hull{w, 0};
        for (int n = r - 1; n <= r + 1; ++n) {
            const Columns c = columns(n);
            if (c.first < c.end) hull = {std::min(hull.first, c.first), std::max(hull.end, c.end)};
        }
        near_[static_cast<std::size_t>(r + 1)] = hull;
    }
    pairs_ = std::max(h - 1, 0);
    stride_ = static_cast<std::size_t>(w + 63) / 64 + 1;
    words_.assign(static_cast<std::size_t>(pairs_) * stride_, 0);
    for (int r = 0; r < pairs_; ++r) {
        // The picture's outline against what lies behind it: where coverage changes. Inside,
        // colour edges step as before, under the outlines every part is drawn with.
        const Uint32 *upper = row(r), *lower = row(r + 1);
        std::uint64_t* bits = words_.data() + static_cast<std::size_t>(r) * stride_;
        for (int x = 0; x < w; ++x)
            if ((upper[x] ^ lower[x]) >> 24) bits[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
    beside_.assign(static_cast<std::size_t>(pairs_ + 1) * stride_, 0);
    for (std::size_t i = 0; i < words_.size(); ++i) {
        beside_[i] |= words_[i];            // row r differs from the next
        beside_[i + stride_] |= words_[i];  // row r + 1 differs from the one before
    }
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
    if (!std::isfinite(a00 + a01 + a10 + a11 + sx0 + sy0)) return false;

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
    const Sampler f{
        static_cast<const Uint8*>(src->pixels) +
            static_cast<std::ptrdiff_t>(p.part.y) * src->pitch + p.part.x * 4,
        src->pitch,
        p.part.w,
        p.part.h,
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                        static_cast<std::ptrdiff_t>(src->h) * src->pitch),
        static_cast<std::int64_t>(std::llround(a00 * kOne)),
        static_cast<std::int64_t>(std::llround(a10 * kOne)),
        alphaOf,
        m,
        p.coverage,
        p.part.x,
        p.part.y};
    // Stretches pay when a row of the target stays on one source row for a good while.
    const bool stretched = std::fabs(a00 - 1) < 1.0 / 16 && std::fabs(a10) < 1.0 / 8;
    const bool smooth = stretched && p.smooth && p.coverage;
    using Draw = void (*)(Uint32*, int, std::int64_t, std::int64_t, const Sampler&);
    auto pick = [&]<Mode M>() -> Draw {
        return smooth ? stretches<M, true> : stretched ? stretches<M, false> : samples<M>;
    };
    const Draw draw = mode == Mode::Tinted  ? pick.operator()<Mode::Tinted>()
                      : mode == Mode::Faded ? pick.operator()<Mode::Faded>()
                                            : pick.operator()<Mode::Plain>();
    // The source points each target row covers: x inside the part, y too, or for a smooth copy
    // up to half a row past its top and bottom, where an outline along them fades out.
    const std::int64_t yLow = smooth ? -kHalf : 0,
                       yHigh = (std::int64_t{p.part.h} << kFraction) + (smooth ? kHalf : 0);
    auto covers = [&](std::int64_t fx, std::int64_t fy) {
        return static_cast<std::uint64_t>(fx >> kFraction) < static_cast<std::uint64_t>(f.w) &&
               fy >= yLow && fy < yHigh;
    };
    const Span across(a00, 0, p.part.w), down(a10, yLow * (1 / kOne), yHigh * (1 / kOne));
    for (int y = y0; y <= y1; ++y) {
        double cy = y + 0.5;
        // Source x and y along this row, as c + k * (pixel centre x).
        double cx = sx0 + a01 * cy, cyy = sy0 + a11 * cy;
        double first = xMin, last = xMax;
        across.narrow(cx, first, last);
        down.narrow(cyy, first, last);
        if (first > last) continue;
        int x = static_cast<int>(first), end = static_cast<int>(last) + 1;
        double centre = x + 0.5;
        auto fx = static_cast<std::int64_t>(std::floor((cx + a00 * centre) * kOne));
        auto fy = static_cast<std::int64_t>(std::floor((cyy + a10 * centre) * kOne));
        // The span found is a pixel wider on each side than the row's cover: trimmed exactly
        // here, the row's own loops need no bounds test.
        while (x < end && !covers(fx, fy)) ++x, fx += f.dx, fy += f.dy;
        while (end > x && !covers(fx + (end - 1 - x) * f.dx, fy + (end - 1 - x) * f.dy)) --end;
        if (x == end) continue;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * target->pitch) +
                    x;
        draw(out, end - x, fx, fy, f);
    }
    return true;
}

}  // namespace sl
