#pragma once
// Named messages to named scene objects (the host activity's answers use them). They are
// queued on the main thread, where the host answers too, and delivered at the frame's message
// step, between the UI and the physics step: every live component of the first active object
// of that name whose table has an operation of the message's name gets it.
#include <string>
#include <vector>

namespace sl {

class Messages {
  public:
    static void send(std::string objectName, std::string message, std::string argument = {});

    struct Message {
        std::string objectName, message, argument;
    };
    void post(Message m);
    void deliver();

  private:
    std::vector<Message> queue_;
};

}  // namespace sl
