#pragma once
// The field table of a component type: its editor values by name, and its named operations.
// The scene loader fills values from scene files, scripts read them for expectations, messages
// and clip events call the operations.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ObjectId.h"
#include "engine/math/Quat.h"

namespace sl {

class Component;
class GameObject;
class Transform;
class FrameTask;

// A list of operations bound in a scene file: `[{"target": "path", "component": "Shot",
// "call": "Test"}]`. Buttons, triggers and clip events use it. A call whose object is gone
// (destroyed, or unloaded with its scene) does nothing and logs one error.
struct CallBinding {
    ObjectId target;
    std::string component;  // empty: every component of the target that has the operation
    std::string operation;
    std::string argument;
    bool hasArgument = false;
};
using CallList = std::vector<CallBinding>;
void invoke(const CallList& calls);
void invoke(const CallBinding& call);

class Fields {
  public:
    // Reference slots: how to store a resolved object into the member.
    struct Ref {
        std::function<bool(GameObject*)> assign;  // false: the object lacks the component
        std::string componentType;                // for messages: which component is expected
        bool isList = false;
        std::function<void()> clear;
    };
    using Custom = std::function<bool(const nlohmann::json&, std::string& error)>;
    // A list of nested records, each with its own describe(Fields&): sized to the file's list,
    // then each element is filled like a component (references included).
    struct RecordList {
        std::function<void(std::size_t)> resize;
        std::function<void(std::size_t, Fields&)> describeAt;
    };
    using Value =
        std::variant<bool*, int*, float*, std::string*, Vec2*, Vec3*, Ref, Custom, CallList*,
                     std::vector<std::string>*, std::vector<float>*, std::vector<int>*, RecordList>;

    struct Entry {
        std::string name;
        Value value;
    };
    struct Operation {
        std::string name;
        std::function<void()> call;
        std::function<void(const std::string&)> callWith;
        std::function<FrameTask()> task;
    };

    void field(std::string_view name, bool& v) { add(name, &v); }
    void field(std::string_view name, int& v) { add(name, &v); }
    void field(std::string_view name, float& v) { add(name, &v); }
    void field(std::string_view name, std::string& v) { add(name, &v); }
    void field(std::string_view name, Vec2& v) { add(name, &v); }
    void field(std::string_view name, Vec3& v) { add(name, &v); }
    void field(std::string_view name, CallList& v) { add(name, &v); }
    void field(std::string_view name, std::vector<std::string>& v) { add(name, &v); }
    void field(std::string_view name, std::vector<float>& v) { add(name, &v); }
    void field(std::string_view name, std::vector<int>& v) { add(name, &v); }
    void field(std::string_view name, GameObject*& v);
    void field(std::string_view name, Transform*& v);
    void field(std::string_view name, std::vector<GameObject*>& v);
    void field(std::string_view name, std::vector<Transform*>& v);
    template <class T>
    requires std::is_base_of_v<Component, T>
    void field(std::string_view name, T*& v) {
        add(name, Ref{[&v](GameObject* o) { return (v = findOn<T>(o)) != nullptr || !o; }, "",
                      false, [&v] { v = nullptr; }});
    }
    template <class T>
    requires std::is_base_of_v<Component, T>
    void field(std::string_view name, std::vector<T*>& v) {
        add(name, Ref{[&v](GameObject* o) {
                          T* c = findOn<T>(o);
                          if (c) v.push_back(c);
                          return c != nullptr;
                      },
                      "", true, [&v] { v.clear(); }});
    }
    // A nested record with its own describe(Fields&): its fields are named "record.field" in
    // scripts and nested objects in scene files.
    template <class R>
    void record(std::string_view name, R& r) {
        Fields inner;
        r.describe(inner);
        for (auto& e : inner.entries_)
            entries_.push_back({std::string(name) + "." + e.name, std::move(e.value)});
    }
    // A list of records: `"items": [{"_name": "wood", "sceneObject": {"ref": "..."}}, ...]`.
    template <class R>
    void records(std::string_view name, std::vector<R>& list) {
        add(name, RecordList{[&list](std::size_t n) { list.assign(n, R{}); },
                             [&list](std::size_t i, Fields& f) { list[i].describe(f); }});
    }
    // A value with its own reader (clips, states, particle bursts).
    void custom(std::string_view name, Custom read) { add(name, std::move(read)); }

    void op(std::string_view name, std::function<void()> call);
    void op(std::string_view name, std::function<void(const std::string&)> call);
    void task(std::string_view name, std::function<FrameTask()> start);

    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<Operation>& operations() const { return operations_; }
    const Entry* find(std::string_view name) const;
    const Operation* findOperation(std::string_view name) const;

  private:
    template <class T>
    static T* findOn(GameObject* o);
    void add(std::string_view name, Value v) {
        entries_.push_back({std::string(name), std::move(v)});
    }
    std::vector<Entry> entries_;
    std::vector<Operation> operations_;
};

// For an operation whose argument is a whole number: parses it, and logs an error line naming
// the object and the operation for anything else.
std::function<void(const std::string&)> intArgument(const Component& owner, std::string operation,
                                                    std::function<void(int)> call);

// The value of a field as JSON (references as their object path), for scripts and checks.
nlohmann::json readField(const Fields::Entry& e);

// Stores `v` in a field of a value kind (bool, int, float, string, vectors, lists of values, a
// custom reader), checking its kind and range: empty when stored, else what is wrong. References
// and call lists name other objects, so only the scene loader, which resolves them, sets those.
// The scene loader and scripts' `set` share it, so a value means the same in both.
std::string assignField(const Fields::Entry& e, const nlohmann::json& v);
// A vector written as [x, y] or [x, y, z] (z is `defaultZ` when left out) or as one number for
// all three components; false when it is neither or a component is out of float range.
bool readVec(const nlohmann::json& v, Vec3& out, float defaultZ);

}  // namespace sl

#include "engine/core/GameObject.h"

template <class T>
T* sl::Fields::findOn(GameObject* o) {
    return o ? o->getComponent<T>() : nullptr;
}
