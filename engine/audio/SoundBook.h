#pragma once
// The recipes of every clip the game can play, read from content/sounds/*.json. A file holds
// {"clips": {"<name>": <recipe>, ...}}; a recipe gives "seconds", "peak", optionally "drive",
// and either "layers" or "like" (another clip's name) with "pitch" and "pace". The fields are
// in docs/sound-voices.md.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"

namespace sl {

class SoundBook {
  public:
    // Every *.json file of `folder`, in name order. Each fault is logged with its file and
    // clip, and the clip it spoils is left out; a missing folder holds no clips.
    static SoundBook read(const std::filesystem::path& folder);

    // The names of every clip, in name order.
    std::vector<std::string> names() const;
    const SoundRecipe* find(std::string_view name) const;
    // The clip of that name (case-sensitive) at `sampleRate`, or nothing for an unknown name
    // or an unusable rate (with an error line for the rate).
    std::optional<ClipData> make(std::string_view name, int sampleRate = 48000) const;

    int errorCount() const { return errors_; }

  private:
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    int errors_ = 0;
};

}  // namespace sl
