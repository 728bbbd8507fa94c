/*
 * Computes a clip's figures in several passes over its samples: plain sums, a filtered sum, a
 * spectrum, short energy windows and a search for flat tops. The spectrum pass pads a copy to a
 * power of two and hands it to fft(), which works in place. Later passes rely on earlier ones, as
 * the flat-top search needs the peak.
 */
#include "engine/audio/ClipMeasure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "engine/audio/Biquad.h"

namespace sl {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the elements in bit-reversed order, j being i with its bits mirrored: with 8 elements,
    // 1 (001) trades places with 4 (100). The test i < j swaps each pair once; without it the
    // second visit would undo the first.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each stage joins neighbouring transforms of len / 2 into ones of len.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
                auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

double decibels(double level) {
    // The floor meets the formula, as 1e-6 is exactly -120 dB, and it keeps zero away from the
    // logarithm.
    return level > 1e-6 ? 20 * std::log10(level) : -120;
}

ClipMeasures measure(const ClipData& clip) {
    ClipMeasures m;
    const std::vector<float>& s = clip.samples;
    // The divisions and the front() and back() calls below need at least one sample and a positive
    // rate.
    if (s.empty() || clip.sampleRate <= 0) return m;
    const double rate = clip.sampleRate;
    const auto n = static_cast<double>(s.size());
    m.seconds = n / rate;

    double sum = 0, squares = 0;
    for (float x : s) {
        m.peak = std::max(m.peak, static_cast<double>(std::fabs(x)));
        sum += x;
        squares += static_cast<double>(x) * x;
    }
    m.offset = sum / n;
    m.rms = std::sqrt(squares / n);

    // Two high-pass and two low-pass sections: 24 dB an octave outside the speaker's band.
    const auto highPass = BiquadCoefficients<double>::highPass(rate, 400);
    const auto lowPass = BiquadCoefficients<double>::lowPass(rate, 8000);
    // Four objects, because each section keeps its own history even where coefficients are shared.
    Biquad<double> h1(highPass), h2(highPass), l1(lowPass), l2(lowPass);
    double band = 0;
    for (float x : s) {
        double y = l2(l1(h2(h1(x))));
        band += y * y;
    }
    m.speakerRms = std::sqrt(band / n);

    std::size_t size = 1;
    while (size < s.size()) size <<= 1;
    std::vector<std::complex<double>> spectrum(size);
    for (std::size_t i = 0; i < s.size(); ++i) spectrum[i] = s[i];
    fft(spectrum);
    double low = 0, total = 0, weighted = 0;
    // Bin 0 is the clip's offset, and the bins above size / 2 mirror the lower ones for real
    // samples. At 48000 Hz and size 4096 the bins lie about 11.7 Hz apart, so k up to 12 counts as
    // low.
    for (std::size_t k = 1; k < size / 2; ++k) {
        double f = static_cast<double>(k) * rate / static_cast<double>(size);
        double e = std::norm(spectrum[k]);
        total += e;
        weighted += e * f;
        if (f < 150) low += e;
    }
    m.lowShare = total > 0 ? low / total : 0;
    m.centroid = total > 0 ? weighted / total : 0;

    m.endStep = std::max(std::fabs(s.front()), std::fabs(s.back()));

    // 5 ms of samples, 240 at 48000 Hz; at least 1, or the loop below would never advance.
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(rate / 200));
    std::vector<double> levels;
    for (std::size_t start = 0; start < s.size(); start += window) {
        double e = 0;
        for (std::size_t i = start; i < std::min(s.size(), start + window); ++i)
            e += static_cast<double>(s[i]) * s[i];
        levels.push_back(e);
    }
    const double loudest = *std::max_element(levels.begin(), levels.end());
    std::size_t lastHit = 0, quiet = 0;
    for (std::size_t w = 0; w < levels.size(); ++w) {
        if (levels[w] >= loudest * 0.25) lastHit = w;
        if (levels[w] >= loudest * 1e-4) quiet = w + 1;
    }
    // The window of the last hit also passes the lower threshold, so quiet is at least lastHit + 1
    // and the unsigned difference cannot wrap. With lastHit 2 and quiet 10, 7 windows of 5 ms give
    // 0.035 s.
    m.ring = static_cast<double>(quiet - lastHit - 1) * static_cast<double>(window) / rate;

    int run = 0;
    for (float x : s) {
        run = std::fabs(x) >= 0.999 * m.peak ? run + 1 : 0;
        m.flatRun = std::max(m.flatRun, run);
    }
    return m;
}

}  // namespace sl
