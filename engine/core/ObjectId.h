#pragma once
// A handle on a scene object that may outlive it, for what is kept across frames (bound calls,
// the widget a press captured, a task's object): the object's slot and the slot's generation
// when the handle was taken. Once the object is destroyed, alone or with its scene, the handle
// finds nothing; its slot is reused under a new generation, so an old handle never finds the
// object that took its place.
#include <cstdint>

namespace sl {

class GameObject;

struct ObjectId {
    std::uint32_t index = 0;  // slot + 1; zero is no object
    std::uint32_t generation = 0;

    // The object, or null when there is none or it is destroyed.
    GameObject* get() const;
    bool isNull() const { return index == 0; }
    friend bool operator==(ObjectId, ObjectId) = default;

  private:
    friend class GameObject;
    static ObjectId acquire(GameObject& object);
    static void release(ObjectId id);
};

}  // namespace sl
