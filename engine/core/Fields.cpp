/*
 * Binds names to a component's members and operations, and moves JSON values in and out of those
 * members. Each entry holds a pointer or closures into the described object, so a table must not
 * be used after that object is gone. `assignField` and `readField` visit the entry's variant and
 * pick the conversion by its type, while the number helpers refuse what does not fit before
 * anything is written. `invoke` takes the other route: it resolves a binding's target and lets
 * each matching component look up the operation in its own table.
 */
#include "engine/core/Fields.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sl {

// A null object is stored and counts as success, since the comma expression yields true whatever
// was assigned.
void Fields::field(std::string_view name, GameObject*& v) {
    add(name, Ref{[&v](GameObject* o) { return v = o, true; }, "", false, [&v] { v = nullptr; }});
}

void Fields::field(std::string_view name, Transform*& v) {
    add(name, Ref{[&v](GameObject* o) { return v = o ? &o->transform() : nullptr, true; }, "",
                  false, [&v] { v = nullptr; }});
}

// Each assignment appends, null included, so list positions match the order of the calls; `clear`
// has to run first when the list is to be replaced.
void Fields::field(std::string_view name, std::vector<GameObject*>& v) {
    add(name,
        Ref{[&v](GameObject* o) { return v.push_back(o), true; }, "", true, [&v] { v.clear(); }});
}

void Fields::field(std::string_view name, std::vector<Transform*>& v) {
    add(name, Ref{[&v](GameObject* o) { return v.push_back(o ? &o->transform() : nullptr), true; },
                  "", true, [&v] { v.clear(); }});
}

void Fields::op(std::string_view name, std::function<void()> call) {
    operations_.push_back({std::string(name), std::move(call), {}, {}});
}

void Fields::op(std::string_view name, std::function<void(const std::string&)> call) {
    operations_.push_back({std::string(name), {}, std::move(call), {}});
}

void Fields::task(std::string_view name, std::function<FrameTask()> start) {
    operations_.push_back({std::string(name), {}, {}, std::move(start)});
}

// A linear scan in which the first of two equal names wins. The pointer leads into the table's
// vector, so adding another field can invalidate it.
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

nlohmann::json readField(const Fields::Entry& e) {
    using nlohmann::json;
    return std::visit(
        [](auto&& v) -> json {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Vec2*>)
                return json::array({v->x, v->y});
            else if constexpr (std::is_same_v<V, Vec3*>)
                return json::array({v->x, v->y, v->z});
            else if constexpr (std::is_same_v<V, Fields::Ref> ||
                               std::is_same_v<V, Fields::Custom> ||
                               std::is_same_v<V, Fields::RecordList>)
                return nullptr;
            else if constexpr (std::is_same_v<V, CallList*>)
                return json::array();
            else
                return json(*v);
        },
        e.value);
}

namespace {
using nlohmann::json;

// Game values are `int` and `float`: a number that does not fit is refused, never wrapped or
// turned into infinity.
bool toInt(const json& v, int& out) {
    // Unsigned values are tested on their own, because reading a huge one as signed would wrap:
    // 18446744073709551615 would become -1 and pass the range test below.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return false;
    } else if (!v.is_number_integer() || v.get<std::int64_t>() < INT_MIN ||
               v.get<std::int64_t>() > INT_MAX) {
        return false;
    }
    out = v.get<int>();
    return true;
}

bool toFloat(const json& v, float& out) {
    // The negated comparison also refuses NaN, for which `<=` is false. A value such as 1e39 fits
    // a double but exceeds FLT_MAX, so it is refused before the narrowing.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX)) return false;
    out = v.get<float>();
    return true;
}

// Numbers are quoted by value and other kinds by type name, as in "expected an integer, got 2.5"
// or "expected an integer, got string".
std::string expected(const char* what, const json& v) {
    return std::string("expected ") + what + ", got " +
           (v.is_number() ? v.dump() : std::string(v.type_name()));
}

const char* kIntRange = "an integer from -2147483648 to 2147483647";
const char* kFloatRange = "a number from -3.4e38 to 3.4e38";

template <class T>
bool readList(const json& v, std::vector<T>& out) {
    if (!v.is_array()) return false;
    // Items are gathered aside and moved over at the end, so one bad element leaves the old list
    // whole. An empty array is valid and empties the list.
    std::vector<T> items;
    for (auto& e : v) {
        T item{};
        if constexpr (std::is_same_v<T, std::string>) {
            if (!e.is_string()) return false;
            item = e.get<std::string>();
        } else if constexpr (std::is_same_v<T, int>) {
            if (!toInt(e, item)) return false;
        } else if (!toFloat(e, item)) {
            return false;
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}
}  // namespace

// With `defaultZ` 5, [1, 2] gives (1, 2, 5), while the plain number 2 gives (2, 2, 2) and ignores
// the default. `out` is written only once every component has passed.
bool readVec(const json& v, Vec3& out, float defaultZ) {
    float c[3] = {0, 0, defaultZ};
    if (v.is_number()) {
        if (!toFloat(v, c[0])) return false;
        out = {c[0], c[0], c[0]};
        return true;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (!toFloat(v[i], c[i])) return false;
    out = {c[0], c[1], c[2]};
    return true;
}

std::string assignField(const Fields::Entry& e, const json& v) {
    std::string problem;
    std::visit(
        [&](auto&& slot) {
            using S = std::decay_t<decltype(slot)>;
            if constexpr (std::is_same_v<S, bool*>) {
                if (v.is_boolean())
                    *slot = v.get<bool>();
                else
                    problem = expected("true or false", v);
            } else if constexpr (std::is_same_v<S, int*>) {
                // `toInt` leaves the slot alone when it fails, so the old value survives. The
                // message depends on the cause: 3000000000 is an integer and gets the range text,
                // while 2.5 is told that an integer is needed.
                if (!toInt(v, *slot))
                    problem = expected(v.is_number_integer() ? kIntRange : "an integer", v);
            } else if constexpr (std::is_same_v<S, float*>) {
                if (!toFloat(v, *slot))
                    problem = expected(v.is_number() ? kFloatRange : "a number", v);
            } else if constexpr (std::is_same_v<S, std::string*>) {
                if (v.is_string())
                    *slot = v.get<std::string>();
                else
                    problem = expected("a string", v);
            } else if constexpr (std::is_same_v<S, Vec2*>) {
                Vec3 t;
                // `readVec` also accepts a single number, which suits a uniform scale but not a
                // field of this kind, so the number form is turned away here.
                if (readVec(v, t, 0) && !v.is_number())
                    *slot = {t.x, t.y};
                else
                    problem = "expected [x, y]";
            } else if constexpr (std::is_same_v<S, Vec3*>) {
                Vec3 t;
                if (readVec(v, t, 0) && !v.is_number())
                    *slot = t;
                else
                    problem = "expected [x, y, z]";
            } else if constexpr (std::is_same_v<S, Fields::Custom>) {
                // The reader's bool result is not looked at: text in `problem` is the one sign of
                // failure, so a custom reader must fill it in when it refuses a value.
                slot(v, problem);
            } else if constexpr (std::is_same_v<S, Fields::Ref> || std::is_same_v<S, CallList*>) {
                problem = "references and calls are set in scene files only";
            } else if constexpr (std::is_same_v<S, Fields::RecordList>) {
                problem = "lists of records are set in scene files only";
            } else {
                if (!readList(v, *slot)) problem = "expected a list of values of one kind";
            }
        },
        e.value);
    return problem;
}

void invoke(const CallBinding& call) {
    GameObject* target = call.target.get();
    if (!target) {
        Log::error("call '" + call.operation + "'" +
                   (call.component.empty() ? "" : " (" + call.component + ")") +
                   ": its object is gone");
        return;
    }
    bool handled = false;
    for (auto& c : target->components()) {
        if (!call.component.empty() && c->typeName() != call.component) continue;
        // A component named in the binding must be live to be called. Without a name every
        // component is tried, live or not.
        if (!c->isLive() && !call.component.empty()) continue;
        // `|=` does not short-circuit, so each matching component gets the call even after an
        // earlier one has handled it.
        handled |=
            call.hasArgument ? c->call(call.operation, call.argument) : c->call(call.operation);
    }
    if (!handled)
        Log::error("no operation '" + call.operation + "' on '" + target->path() + "'" +
                   (call.component.empty() ? "" : " (" + call.component + ")"));
}

void invoke(const CallList& calls) {
    // Copy: a call may change the list's owner.
    CallList copy = calls;
    for (auto& c : copy) invoke(c);
}

std::function<void(const std::string&)> intArgument(const Component& owner, std::string operation,
                                                    std::function<void(int)> call) {
    // The closure keeps a reference to `owner` for its error line, so it must not outlive that
    // component.
    return
        [&owner, operation = std::move(operation), call = std::move(call)](const std::string& a) {
            int value = 0;
            // `from_chars` skips no white space and takes no plus sign. "12a" parses as 12 but
            // stops before the end, and 99999999999 reports out of range; both end in the error
            // line.
            auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), value);
            if (ec == std::errc() && end == a.data() + a.size() && !a.empty()) {
                call(value);
                return;
            }
            Log::error(owner.gameObject().path() + ": " + owner.typeName() + "." + operation +
                       " takes a whole number, not \"" + a + "\"");
        };
}

}  // namespace sl
