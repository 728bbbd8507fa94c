#pragma once
// How one clip is made: its length and level and the layers the synthesizer adds up. Recipes
// are data (content/sounds/*.json, read by SoundBook), so a voice is tuned without a rebuild.
#include <cstdint>
#include <string>
#include <vector>

namespace sl {

struct SoundLayer {
    enum class Kind {
        Noise,   // noise through a soft band (low..high Hz) under an attack/decay envelope
        Knock,   // a short pulse striking one resonance (freq Hz, q): a hard part's clack
        Thump,   // a sine gliding from `from` to `to` Hz: a blast's or a heavy part's low end
        Scrape,  // noise through a resonance moving from `from` to `to` Hz: metal on metal
    };
    Kind kind = Kind::Noise;
    float at = 0;  // seconds into the clip
    float length = 0;
    float attack = 0;
    float decay = 0;
    float low = 0, high = 0;
    float from = 0, to = 0;
    float freq = 0, q = 0;
    float gain = 0;
    std::uint32_t seed = 1;  // of the noise of noise and scrape layers
};

struct SoundRecipe {
    float seconds = 0;
    float peak = 0;   // the loudest sample after the clip is finished
    float drive = 0;  // above 0: a soft saturation that brings the body up against the spike
    // A recipe may voice another one: its layers, every frequency times `pitch` and every time
    // and length times `pace`.
    std::string like;
    float pitch = 1;
    float pace = 1;
    std::vector<SoundLayer> layers;
};

}  // namespace sl
