#include "engine/core/ObjectId.h"

#include "engine/core/GameObject.h"
#include "engine/core/SlotTable.h"

namespace sl {
namespace {
// One table for every object of the program: a handle needs no world to be checked.
SlotTable<GameObject>& table() {
    static SlotTable<GameObject> t;
    return t;
}
}  // namespace

GameObject* ObjectId::get() const {
    GameObject* object = table().find({index, generation});
    return object && !object->destroyed() ? object : nullptr;
}

ObjectId ObjectId::acquire(GameObject& object) {
    SlotKey key = table().acquire(object);
    return {key.index, key.generation};
}

void ObjectId::release(ObjectId id) {
    table().release({id.index, id.generation});
}

}  // namespace sl
