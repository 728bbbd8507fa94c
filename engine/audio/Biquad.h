#pragma once
// A second-order filter section (the audio cookbook's), in float where clips are made and in
// double where they are measured. Its coefficients may change from one sample to the next (a
// resonance that glides); its state stays.
#include <algorithm>
#include <cmath>

namespace sl {

template <class T>
struct BiquadCoefficients {
    // y = (b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2]) / a0
    T b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;

    // Butterworth high- and low-pass sections (Q = 1/sqrt 2), normalised (a0 = 1).
    static BiquadCoefficients highPass(T rate, T cutoff) { return butterworth(rate, cutoff, true); }
    static BiquadCoefficients lowPass(T rate, T cutoff) { return butterworth(rate, cutoff, false); }

    // A band-pass whose peak gain is 1 at `centre`.
    static BiquadCoefficients bandPass(T rate, T centre, T q) {
        // Held below Nyquist, where the filter would turn unstable at low sample rates.
        T w = kTwoPi * std::min(centre, static_cast<T>(0.45) * rate) / rate;
        T alpha = std::sin(w) / (static_cast<T>(2) * q);
        return {alpha, 0, -alpha, 1 + alpha, -(static_cast<T>(2) * std::cos(w)), 1 - alpha};
    }

  private:
    static constexpr T kTwoPi = static_cast<T>(6.28318530717958647692);

    static BiquadCoefficients butterworth(T rate, T cutoff, bool high) {
        T w = kTwoPi * std::min(cutoff, static_cast<T>(0.49) * rate) / rate;
        T alpha = std::sin(w) / (2 * std::sqrt(static_cast<T>(0.5)));
        T c = std::cos(w);
        T a0 = 1 + alpha;
        T b = (high ? (1 + c) / 2 : (1 - c) / 2) / a0;
        return {b, (high ? -(1 + c) : 1 - c) / a0, b, 1, -2 * c / a0, (1 - alpha) / a0};
    }
};

template <class T>
class Biquad {
  public:
    explicit Biquad(const BiquadCoefficients<T>& c = {}) : c_(c) {}
    void retune(const BiquadCoefficients<T>& c) { c_ = c; }

    T operator()(T x) {
        T y = (c_.b0 * x + c_.b1 * x1_ + c_.b2 * x2_ - c_.a1 * y1_ - c_.a2 * y2_) / c_.a0;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

  private:
    BiquadCoefficients<T> c_;
    T x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace sl
