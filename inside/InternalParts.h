#pragma once
// What is inside each gun: content/resources/inside.json, read once per engine. An entry names
// a part and the motion it rides on:
//   {"guns": {"ak47": [{"part": "carrier", "follows": "slider"}, ...], ...}}
// Its sprite is content/sprites/inside/<gun>/<part>.svg and its shown name the text-table key
// "inside <part>". A part that is not sound is an error line and is left out; the gun's other
// parts are still read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace inside {

// The motion an internal part follows.
enum class Follows { Slider, Hammer, Trigger, Magazine, Chamber };

struct InternalPart {
    std::string part;  // its name in code, the same for a carrier on every gun
    Follows follows = Follows::Slider;

    std::string sprite(std::string_view gun) const;
    std::string nameKey() const { return "inside " + part; }
};

struct GunInside {
    std::string gun;  // the gun's scene
    std::vector<InternalPart> parts;
};

// Every gun's internals, sorted by gun, each gun's parts in the file's order.
const std::vector<GunInside>& all();
// The internals of the gun of `scene`, or null.
const GunInside* of(std::string_view scene);

// Reads the internals from their text; `where` names it in error lines. Exposed for tests.
std::vector<GunInside> parse(const std::string& text, const std::string& where);

}  // namespace inside
