#pragma once
// What is inside each gun: content/resources/inside.json, read once per engine. An entry names
// a part and the motion it rides on:
//   {"guns": {"ak47": [{"part": "carrier", "follows": "slider"}, ...], ...}}
// Its sprite is content/sprites/inside/<gun>/<part>.svg and its shown name the text-table key
// "inside <part>". A part that is not sound is an error line and is left out; the gun's other
// parts are still read.
//
// "art": another sprite of the gun's folder to draw it with (a bolt whose lugs are drawn on
// their own in the cutaway, while the field strip lays out the whole bolt).
//
// Where a part sits, for the cutaway view (all optional):
// - "on": the outer part it rides on, a path below "<gun> parts" (default "pivot/recoil");
// - "at": [x, y], its pin on that part, in the part's local units;
// - "pivot": [x, y], the pin in the sprite, normalised from its bottom left (default: centre);
// - "order": its draw order;
// - "lag": d, a bolt that stays locked while the carrier's first d units of travel turn it;
// - "turns": degrees, with "lag": the bolt's locking lugs, which turn about the bore by that
//   angle over the lag, so seen from the side they close in on the bore by its cosine;
// - "stroke": d, a short-stroke piston that travels with the slider for d units only;
// - "compresses": true, a spring whose pinned end stays while its far end rides the motion;
//   it lies along x when its pin is at its left or right end, else along y;
// - "rise": d, how far the follower climbs, or the magazine spring stretches, from a full
//   magazine to an empty one;
// - "cocked": [held, carried], a hammer the carrier cocks: the angle the sear holds it at and
//   the angle the passing carrier pushes it to, in degrees back.
// Per gun, "cut": {"ak47": ["pivot/recoil/body", ...]} names the outer parts the cutaway draws
// see-through.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace inside {

// The motion an internal part follows.
enum class Follows { Slider, Hammer, Trigger, Magazine, Chamber };

struct InternalPart {
    std::string part;  // its name in code, the same for a carrier on every gun
    std::string art;   // its sprite's name when not the part's
    Follows follows = Follows::Slider;
    std::string on = "pivot/recoil";
    sl::Vec2 at;
    sl::Vec2 pivot{0.5f, 0.5f};
    int order = 0;
    float lag = 0;
    float turn = 0;    // degrees about the bore over the lag
    float stroke = 0;  // 0: the whole travel
    bool compresses = false;
    float rise = 0;
    bool cockedByCarrier = false;
    float heldAngle = 0, carriedAngle = 0;

    std::string sprite(std::string_view gun) const;
    std::string nameKey() const { return "inside " + part; }
};

struct GunInside {
    std::string gun;  // the gun's scene
    std::vector<InternalPart> parts;
    std::vector<std::string> cut;  // outer parts drawn see-through in the cutaway
};

// Every gun's internals, sorted by gun, each gun's parts in the file's order.
const std::vector<GunInside>& all();
// The internals of the gun of `scene`, or null.
const GunInside* of(std::string_view scene);

// Reads the internals from their text; `where` names it in error lines. Exposed for tests.
std::vector<GunInside> parse(const std::string& text, const std::string& where);

}  // namespace inside
