/*
 * Queues messages for named objects on the running world and hands them out in posting order when
 * deliver runs; a missing target or receiver is logged as an error.
 */
#include "engine/core/Messages.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sl {

void Messages::send(std::string objectName, std::string message, std::string argument) {
    World::current().messages().post(
        {std::move(objectName), std::move(message), std::move(argument)});
}

void Messages::post(Message m) {
    queue_.push_back(std::move(m));
}

void Messages::deliver() {
    std::vector<Message> batch;
    // A message posted by a handler lands in the emptied queue and waits for the next deliver.
    batch.swap(queue_);
    for (auto& m : batch) {
        GameObject* target = World::current().find(m.objectName);
        if (!target) {
            Log::error("message \"" + m.message + "\": no active object \"" + m.objectName + "\"");
            continue;
        }
        bool handled = false;
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            Component& c = *target->components()[i];
            // The operator does not short-circuit, so later components are still called after one
            // has handled it.
            if (c.isLive()) handled |= c.call(m.message, m.argument);
        }
        if (!handled)
            Log::error("message \"" + m.message + "\": \"" + m.objectName + "\" has no receiver");
    }
}

}  // namespace sl
