/*
 * Picks an object's current state from named parameters and starts that state's clip. describe()
 * fills the parameters and states from content, the setters go through set(), which raises dirty_,
 * and evaluate() rescans the states only when dirty_ is up. A change therefore takes effect at the
 * next onFrame(), not inside the setter, and several changes in one frame count as one. Bools
 * share the integer storage as 0 and 1.
 */
#include "engine/anim/StateMachine.h"

#include <nlohmann/json.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {

SL_COMPONENT(StateMachine);

void StateMachine::describe(Fields& f) {
    f.custom("parameters", [this](const nlohmann::json& v, std::string& error) {
        // The comma expression fills the error text and still returns false, here and in the
        // returns below.
        if (!v.is_object()) return error = "expected {\"name\": initial value}", false;
        for (auto& [k, p] : v.items()) {
            if (p.is_boolean())
                params_[k] = p.get<bool>() ? 1 : 0;
            else if (p.is_number_integer())
                params_[k] = p.get<int>();
            else
                return error = "parameter \"" + k + "\" must be a bool or an integer", false;
        }
        return true;
    });
    // Each parameter reads as "parameters.<name>" (bools as 0 or 1), for script expectations.
    for (auto& [name, value] : params_) f.field("parameters." + name, value);
    f.custom("states", [this](const nlohmann::json& v, std::string& error) {
        if (!v.is_array()) return error = "expected a list of states", false;
        // Parsed into a local list first, so an error in a later entry leaves the present states
        // untouched.
        std::vector<MachineState> read;
        for (auto& s : v) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
                return error = "a state needs a \"name\"", false;
            MachineState st{
                s["name"], {}, s.value("clip", std::string()), s.value("startClip", std::string())};
            const nlohmann::json when = s.value("when", nlohmann::json::object());
            for (auto& [k, c] : when.items()) {
                if (c.is_boolean())
                    st.when[k] = c.get<bool>() ? 1 : 0;
                else if (c.is_number_integer())
                    st.when[k] = c.get<int>();
                else
                    return error =
                               "state \"" + st.name + "\": condition values are bools or integers",
                           false;
            }
            read.push_back(std::move(st));
        }
        states = std::move(read);
        return true;
    });
}

void StateMachine::set(std::string_view name, int value) {
    auto it = params_.find(name);
    if (it == params_.end()) {
        // An unknown name is added after the error line, so it is reported once and then works
        // like a declared parameter.
        Log::error(gameObject().path() + ": StateMachine has no parameter \"" + std::string(name) +
                   "\"");
        params_.emplace(std::string(name), value);
        dirty_ = true;
        return;
    }
    if (it->second != value) dirty_ = true;
    it->second = value;
}

void StateMachine::setBool(std::string_view name, bool value) {
    set(name, value ? 1 : 0);
}
void StateMachine::setInteger(std::string_view name, int value) {
    set(name, value);
}

bool StateMachine::getBool(std::string_view name) const {
    return getInteger(name) != 0;
}
int StateMachine::getInteger(std::string_view name) const {
    // A parameter that does not exist reads as 0, so a condition asking for 0 or false on it
    // holds.
    auto it = params_.find(name);
    return it == params_.end() ? 0 : it->second;
}

void StateMachine::onSetup() {
    evaluate();
}
void StateMachine::onFrame() {
    evaluate();
}

void StateMachine::evaluate() {
    if (!dirty_) return;
    dirty_ = false;
    for (const MachineState& s : states) {
        // A state without conditions always holds, so it hides the states listed after it. If no
        // state holds, current_ stays as it is.
        bool holds = true;
        for (auto& [param, value] : s.when)
            if (getInteger(param) != value) holds = false;
        if (!holds) continue;
        // Still the same state: its clip is left running and not restarted.
        if (s.name == current_) return;
        const bool starting = current_.empty();
        current_ = s.name;
        const std::string& clip = starting && !s.startClip.empty() ? s.startClip : s.clip;
        // A state without a clip still becomes current, but whatever was playing goes on.
        if (clip.empty()) return;
        if (auto* player = gameObject().getComponent<ClipPlayer>()) {
            // play() resumes a clip from its own time, so stop() comes first to rewind it to 0.
            player->stop();
            player->play(clip);
        }
        return;
    }
}

}  // namespace sl
