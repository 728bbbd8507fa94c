#pragma once
// The game's guns, each once: content/resources/guns.json, read once per engine. The gun list,
// the button locks, the progress, the sounds and the icon script all take their guns from here.
//
// An entry: {"scene": "sar", "button": "Sar Button", "unlock": "SarUnlock", "video": true,
// "name": "gun sar", "calibre": "9x19mm", "voice": "sar"}; a gold gun has "price" instead of
// "video", a free gun neither, nor "unlock"; "malfunctionOneIn" is the gun's malfunction rate
// (read by `Malfunction`). Any other field stays in `Gun::entry` for the code that owns it. An
// entry that is not sound is an error line and is left out.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace roster {

// The rarest malfunction rate an entry may give: once in this many rounds.
constexpr int kRarestMalfunction = 1'000'000;

struct Gun {
    std::string scene;      // its scene, and the gun's name in code
    std::string button;     // its button on the gun list
    std::string unlockKey;  // its unlock flag in the preferences; empty for a free gun
    int price = 0;          // gold it costs; 0 for a free gun and a video gun
    bool video = false;     // a rewarded video unlocks it
    std::string nameKey;    // its shown name, a key of the text table
    std::string calibre;
    std::string voice;         // the voice of its sounds: "fire" in voice "sar" sounds "fire/sar"
    int malfunctionOneIn = 0;  // a shot fails once in this many; 0: the scene's own rate
    nlohmann::json entry;      // the whole entry as written

    bool free() const { return unlockKey.empty(); }
};

// Every sound entry, in the file's order (the reward panels grant video guns in this order).
const std::vector<Gun>& guns();
// The gun of a scene or of a gun-list button, or null.
const Gun* byScene(std::string_view scene);
const Gun* byButton(std::string_view button);

// Reads a roster from its text; `where` names it in error lines. Exposed for tests.
std::vector<Gun> parse(const std::string& text, const std::string& where);

}  // namespace roster
