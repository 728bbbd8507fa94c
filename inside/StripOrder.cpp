/*
 * Turns the JSON text of the strip orders into one GunStrip per gun, with its steps in the order
 * of the file. parseStrips() has readGunLists() walk the document and readStep() check each entry,
 * then refuses a step name the gun already has. allStrips() keeps the result per world, and
 * stripOf() searches it by scene.
 */
#include "inside/StripOrder.h"

#include <nlohmann/json.hpp>

#include "inside/GunLists.h"

namespace inside {
namespace {
constexpr const char* kFile = "strip";

// readStep() can recognise only the inputs listed here, so a new StripInput needs an entry here as
// well as a case in inputName().
constexpr StripInput kInputs[] = {StripInput::Tap, StripInput::DragBack, StripInput::DragForward,
                                  StripInput::DragUp, StripInput::DragDown};

// Accepts a relative path such as "pivot/recoil/mag", and refuses an empty one or one that starts
// or ends with a slash.
bool isPath(const nlohmann::json& v) {
    if (!v.is_string()) return false;
    const std::string path = v.get<std::string>();
    return !path.empty() && path.front() != '/' && path.back() != '/';
}

std::optional<StripStep> readStep(const nlohmann::json& e, std::string& error) {
    if (!e.is_object()) {
        error = "a step is an object";
        return std::nullopt;
    }
    StripStep step;
    auto name = e.find("step");
    if (name == e.end() || !name->is_string() || !isEntryName(name->get<std::string>())) {
        error = "\"step\" is not a name of lower-case letters and underscores";
        return std::nullopt;
    }
    step.step = name->get<std::string>();
    auto input = e.find("input");
    bool known = false;
    if (input != e.end() && input->is_string())
        for (StripInput i : kInputs)
            if (inputName(i) == input->get<std::string>()) {
                step.input = i;
                known = true;
            }
    if (!known) {
        error = "\"input\" is not one of tap, drag back, drag forward, drag up, drag down";
        return std::nullopt;
    }
    const bool hasObject = e.contains("object"), hasPart = e.contains("part");
    // The two are equal when both keys are given and also when neither is, so one test refuses
    // both cases.
    if (hasObject == hasPart) {
        error = "a step names either an \"object\" of the gun or an internal \"part\"";
        return std::nullopt;
    }
    if (hasObject) {
        if (!isPath(e["object"])) {
            error = "\"object\" is not a path below the gun's parts";
            return std::nullopt;
        }
        step.object = e["object"].get<std::string>();
    } else {
        // A missing "at" becomes a null value, which fails the array test below. The reference
        // keeps the temporary alive to the end of this block.
        const nlohmann::json& at = e.contains("at") ? e["at"] : nlohmann::json();
        if (!e["part"].is_string() || !isEntryName(e["part"].get<std::string>())) {
            error = "\"part\" is not a name of lower-case letters and underscores";
            return std::nullopt;
        }
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
            error = "an internal part's \"at\" is not two numbers";
            return std::nullopt;
        }
        step.part = e["part"].get<std::string>();
        step.at = {at[0].get<float>(), at[1].get<float>()};
    }
    // `off` has three states: left unset, takenOff() gives the step's own object; set to "",
    // nothing comes off; set to a path, that object comes off instead.
    if (e.contains("off")) {
        const nlohmann::json& off = e["off"];
        if (!(off.is_string() && off.get<std::string>().empty()) && !isPath(off)) {
            error = "\"off\" is not a path below the gun's parts, nor \"\" for nothing";
            return std::nullopt;
        }
        step.off = off.get<std::string>();
    }
    return step;
}
}  // namespace

std::string inputName(StripInput input) {
    switch (input) {
        case StripInput::Tap:
            return "tap";
        case StripInput::DragBack:
            return "drag back";
        case StripInput::DragForward:
            return "drag forward";
        case StripInput::DragUp:
            return "drag up";
        case StripInput::DragDown:
            return "drag down";
    }
    // Reached only by a value outside the enum, as each named input returns above.
    return "tap";
}

std::vector<GunStrip> parseStrips(const std::string& text, const std::string& where) {
    std::vector<GunStrip> out;
    // The result can be ignored: a refused document has already been logged and leaves `out`
    // empty.
    readGunLists(
        nlohmann::json::parse(text, nullptr, false), where, "step",
        [&](const std::string& gun) {
            out.push_back({gun, {}});
        },
        [&](const nlohmann::json& e, std::string& error) {
            std::optional<StripStep> step = readStep(e, error);
            if (!step) return false;
            // Only the current gun's steps are compared, so different guns may share a step name;
            // within one gun the first is kept.
            for (const StripStep& s : out.back().steps)
                if (s.step == step->step) {
                    error = "the step \"" + step->step + "\" is listed twice";
                    return false;
                }
            out.back().steps.push_back(std::move(*step));
            return true;
        });
    return out;
}

const std::vector<GunStrip>& allStrips() {
    return worldGunLists(kFile, "strip orders", parseStrips);
}

const GunStrip* stripOf(std::string_view scene) {
    return gunListOf(allStrips(), scene);
}

}  // namespace inside
