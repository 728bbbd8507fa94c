// slidelock sounds DIR: every clip the game can play as a WAV file, and a table of figures that
// say how each sounds (see ClipMeasure).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Runs.h"
#include "engine/audio/ClipMeasure.h"
#include "engine/audio/SoundBook.h"
#include "engine/audio/Wav.h"
#include "engine/store/AtomicFile.h"

namespace {

// "fire silence/ak47" is written as fire-silence.ak47.wav.
std::string fileName(const std::string& clip) {
    std::string out = clip;
    for (char& c : out) {
        if (c == ' ') c = '-';
        if (c == '/') c = '.';
    }
    return out + ".wav";
}

// One line of sounds.tsv. The twelve values must keep the order of the heading in runSounds; the
// peak, both RMS levels and the end step are turned into decibels here, the others are written as
// measured.
std::string row(const std::string& clip, const sl::ClipMeasures& m) {
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s\t%s\t%.4f\t%.2f\t%.2f\t%.2f\t%.4f\t%.1f\t%.5f\t%.2f\t%d\t%.4f\n",
                  clip.c_str(), fileName(clip).c_str(), m.seconds, sl::decibels(m.peak),
                  sl::decibels(m.rms), sl::decibels(m.speakerRms), m.lowShare, m.centroid, m.offset,
                  sl::decibels(m.endStep), m.flatRun, m.ring);
    return line;
}

}  // namespace

// Returns 2 when the sound files or the folder are at fault, before any clip is written, and 1
// when a clip or the table fails later. It stops at the first failure, so clips written before it
// stay in the folder.
int runSounds(const Options& o, const std::string& folder) {
    sl::SoundBook book = sl::SoundBook::read(std::filesystem::path(o.contentDir) / "sounds");
    if (book.errorCount() > 0) {
        std::fprintf(stderr, "sounds: errors in sound files: %d\n", book.errorCount());
        return 2;
    }
    // A folder that already exists is no error, so an export can be repeated into the same place.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", folder.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // The table grows in memory and is written after the last clip, so a new sounds.tsv appears
    // only when each clip it lists has its WAV file.
    std::string table =
        "name\tfile\tseconds\tpeak_db\trms_db\tspeaker_rms_db\tlow_share\tcentroid_hz\toffset"
        "\tend_db\tflat_run\tring_s\n";
    for (const std::string& name : book.names()) {
        std::optional<sl::ClipData> clip = book.make(name);
        if (!clip) return 1;  // the book made every clip it lists when it was read
        std::string error;
        if (!sl::writeFileAtomic(std::filesystem::path(folder) / fileName(name),
                                 sl::wavBytes(*clip), &error)) {
            std::fprintf(stderr, "sounds: %s\n", error.c_str());
            return 1;
        }
        // Measured from the clip's own data, not from the WAV bytes.
        table += row(name, sl::measure(*clip));
    }
    std::string error;
    if (!sl::writeFileAtomic(std::filesystem::path(folder) / "sounds.tsv", table, &error)) {
        std::fprintf(stderr, "sounds: %s\n", error.c_str());
        return 1;
    }
    std::printf("sounds: %zu clips written to %s\n", book.names().size(), folder.c_str());
    return 0;
}
