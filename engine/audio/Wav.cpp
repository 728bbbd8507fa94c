/*
 * Builds a WAV file in memory: a 44-byte header, then the samples as little-endian 16-bit
 * integers.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sl {
namespace {

void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string wavBytes(const ClipData& clip) {
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto data = static_cast<std::uint32_t>(2 * clip.samples.size());
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44.
    put(out, 36 + data, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, rate, 4);
    put(out, 2 * rate, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, data, 4);
    for (float s : clip.samples) {
        auto value = static_cast<std::int16_t>(std::lround(32767.0f * std::clamp(s, -1.0f, 1.0f)));
        // Going through uint16_t keeps the two's complement bits: -1.0 becomes -32767, written as
        // 01 80.
        put(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

}  // namespace sl
