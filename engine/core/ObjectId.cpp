/*
 * Backs object handles with one table of slots, reused through a free list. A handle resolves only
 * while its generation matches the slot's, which release changes.
 */
#include "engine/core/ObjectId.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace sl {
namespace {
struct Slot {
    GameObject* object = nullptr;
    std::uint32_t generation = 0;
};
// One table for every object of the program: a handle needs no world to be checked.
struct Slots {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;  // indices of released slots
};
Slots& table() {
    static Slots t;
    return t;
}
}  // namespace

GameObject* ObjectId::get() const {
    const Slots& t = table();
    if (index == 0 || index > t.slots.size()) return nullptr;
    const Slot& s = t.slots[index - 1];
    // An object marked destroyed is already unreachable here, before its slot is released.
    if (s.generation != generation || !s.object || s.object->destroyed()) return nullptr;
    return s.object;
}

ObjectId ObjectId::acquire(GameObject& object) {
    Slots& t = table();
    std::uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].object = &object;
    // The first slot gives index 1, because index 0 means no object.
    return {slot + 1, t.slots[slot].generation};
}

void ObjectId::release(ObjectId id) {
    Slots& t = table();
    Slot& s = t.slots[id.index - 1];
    s.object = nullptr;
    // With index 5 and generation 0 released, the next owner gets 5 and 1, so the old handle fails
    // the comparison.
    ++s.generation;
    t.free.push_back(id.index - 1);
}

}  // namespace sl
