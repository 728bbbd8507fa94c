#pragma once
// What a clip sounds like in figures: how long and loud it is overall and as a phone or laptop
// speaker plays it, where its energy sits, and whether it ends cleanly. Tuning a voice and the
// tests of the voices read these.
#include <complex>
#include <vector>

#include "engine/audio/Synth.h"

namespace sl {

struct ClipMeasures {
    double seconds = 0;
    double peak = 0;        // of |sample|
    double rms = 0;         // over the whole clip
    double speakerRms = 0;  // through the band a small speaker gives back: 400 Hz to 8 kHz
    double lowShare = 0;    // of the energy, the part below 150 Hz
    double centroid = 0;    // energy-weighted mean frequency, Hz
    double offset = 0;      // mean sample: a clip that does not sit on zero thumps in and out
    double endStep = 0;     // the larger |sample| at either end: the step from and to silence
    // How long the clip rings after its last hit (the last 5 ms within 6 dB of the loudest):
    // seconds until its level stays 40 dB below the loudest.
    double ring = 0;
    // The longest run of samples within 0.1 % of the peak: more than a few is a flat top.
    int flatRun = 0;
};

ClipMeasures measure(const ClipData& clip);

// The discrete Fourier transform of `a` in place; its size must be a power of two.
void fft(std::vector<std::complex<double>>& a);

// In dB relative to full scale; -120 for silence.
double decibels(double level);

}  // namespace sl
