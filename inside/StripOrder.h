#pragma once
// The field-strip order of each gun: content/resources/strip.json, read once per engine.
//   {"guns": {"ak47": [{"step": "magazine", "input": "tap", "object": "pivot/recoil/mag"}, ...]}}
// A step is done by one input on one thing: an object of the gun's parts (a path below the parts
// root), or an internal part (`part`, drawn from inside/<gun>/<part> at `at`, local to the
// parts' "pivot/recoil", once the step before it is done). What the step takes off is that thing,
// unless `off` names another object of the parts ("" for nothing: a lever turned, a trigger
// pulled). Its shown name is the text "strip <step>", and "strip why <step>" is why the later
// steps wait for it. A step that is not sound is an error line and is left out; the gun's other
// steps are still read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace inside {

// The input a step takes: a tap, or a drag in the gun's own frame (back is towards the stock,
// so a gun shown facing the other way still drags its slide back to strip it).
enum class StripInput { Tap, DragBack, DragForward, DragUp, DragDown };

struct StripStep {
    std::string step;  // its name in code
    StripInput input = StripInput::Tap;
    std::string object;              // the parts' object acted on, or empty for an internal part
    std::string part;                // the internal part acted on, or empty
    sl::Vec2 at;                     // where the internal part shows
    std::optional<std::string> off;  // what comes off when not the thing acted on

    std::string nameKey() const { return "strip " + step; }
    std::string whyKey() const { return "strip why " + step; }
    // The object whose art is laid out when the step is done; empty when nothing comes off.
    std::string takenOff() const { return off ? *off : object; }
};

struct GunStrip {
    std::string gun;  // the gun's scene
    std::vector<StripStep> steps;
};

// The input's name in the file ("drag back") and its text key ("strip input drag back").
std::string inputName(StripInput input);

// Every gun's strip order, sorted by gun.
const std::vector<GunStrip>& allStrips();
// The strip order of the gun of `scene`, or null.
const GunStrip* stripOf(std::string_view scene);

// Reads strip orders from their text; `where` names it in error lines. Exposed for tests.
std::vector<GunStrip> parseStrips(const std::string& text, const std::string& where);

}  // namespace inside
