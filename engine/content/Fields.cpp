/*
 * Ties names to variables and operations so that they can be set, read and called by text. The
 * field() overloads here keep object references as setter functions, and op() and task() keep
 * callables. On the calling side, invoke() hands an operation's name to the components of a target
 * object, and intArgument() adapts a function of an int to a text argument.
 */
#include "engine/content/Fields.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {

// Both functions hold v by reference, so the bound pointer must outlive this entry. The comma
// expression assigns, then reports success, for a null object too.
void Fields::field(std::string_view name, GameObject*& v) {
    add(name, Ref{[&v](GameObject* o) { return v = o, true; }, "", false, [&v] { v = nullptr; }});
}

void Fields::field(std::string_view name, Transform*& v) {
    add(name, Ref{[&v](GameObject* o) { return v = o ? &o->transform() : nullptr, true; }, "",
                  false, [&v] { v = nullptr; }});
}

// Each setter call appends one element, and a null object still takes a slot, so later elements
// keep their positions.
void Fields::field(std::string_view name, std::vector<GameObject*>& v) {
    add(name,
        Ref{[&v](GameObject* o) { return v.push_back(o), true; }, "", true, [&v] { v.clear(); }});
}

void Fields::field(std::string_view name, std::vector<Transform*>& v) {
    add(name, Ref{[&v](GameObject* o) { return v.push_back(o ? &o->transform() : nullptr), true; },
                  "", true, [&v] { v.clear(); }});
}

// An operation fills just one of three slots: a plain call, a call with text, or a task.
void Fields::op(std::string_view name, std::function<void()> call) {
    operations_.push_back({std::string(name), std::move(call), {}, {}});
}

void Fields::op(std::string_view name, std::function<void(const std::string&)> call) {
    operations_.push_back({std::string(name), {}, std::move(call), {}});
}

void Fields::task(std::string_view name, std::function<FrameTask()> start) {
    operations_.push_back({std::string(name), {}, {}, std::move(start)});
}

const Fields::Entry* Fields::find(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const Fields::Operation* Fields::findOperation(std::string_view name) const {
    for (auto& o : operations_)
        if (o.name == name) return &o;
    return nullptr;
}

// A reference or custom field reads as null and a call list as an empty array, whatever they hold.
nlohmann::json readField(const Fields::Entry& e) {
    using nlohmann::json;
    return std::visit(
        [](auto&& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Vec2*>)
                return json::array({v->x, v->y});
            else if constexpr (std::is_same_v<V, Vec3*>)
                return json::array({v->x, v->y, v->z});
            else if constexpr (std::is_same_v<V, Fields::Ref> || std::is_same_v<V, Fields::Custom>)
                return nullptr;
            else if constexpr (std::is_same_v<V, CallList*>)
                return json::array();
            else
                return json(*v);
        },
        e.value);
}

void invoke(const CallBinding& call) {
    if (!call.target || call.target->destroyed()) return;
    bool handled = false;
    for (auto& c : call.target->components()) {
        if (!call.component.empty() && c->typeName() != call.component) continue;
        // A named component must be live to get the call; without a name, those that are not live
        // get it too.
        if (!c->isLive() && !call.component.empty()) continue;
        // |= does not short-circuit, so a second matching component is called even after the first
        // handled it.
        handled |=
            call.hasArgument ? c->call(call.operation, call.argument) : c->call(call.operation);
    }
    if (!handled)
        Log::error("no operation '" + call.operation + "' on '" + call.target->path() + "'" +
                   (call.component.empty() ? "" : " (" + call.component + ")"));
}

void invoke(const CallList& calls) {
    // Copy: a call may change the list's owner.
    CallList copy = calls;
    for (auto& c : copy) invoke(c);
}

// The returned function keeps owner by reference for its error message, so it must not outlive
// that component.
std::function<void(const std::string&)> intArgument(const Component& owner, std::string operation,
                                                    std::function<void(int)> call) {
    return
        [&owner, operation = std::move(operation), call = std::move(call)](const std::string& a) {
            int value = 0;
            auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), value);
            // The whole text must be used up: "12" passes, while "12x" stops at the x and a value
            // too large for int sets ec.
            if (ec == std::errc() && end == a.data() + a.size() && !a.empty()) {
                call(value);
                return;
            }
            Log::error(owner.gameObject().path() + ": " + owner.typeName() + "." + operation +
                       " takes a whole number, not \"" + a + "\"");
        };
}

}  // namespace sl
