#pragma once
// Named bool and int parameters driving content-defined states: the first state whose
// conditions all hold is current, and entering a state plays its clip on the object's
// ClipPlayer from the start.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace sl {

struct MachineState {
    std::string name;
    std::map<std::string, int, std::less<>> when;  // parameter -> value (bools as 0 or 1)
    std::string clip;
    // Played instead of `clip` when the machine starts in this state: a state entered by a
    // motion (a panel that shrinks away) starts in its end pose.
    std::string startClip;
};

class StateMachine : public Component {
  public:
    void describe(Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    const std::string& currentState() const { return current_; }

    std::vector<MachineState> states;

  private:
    void set(std::string_view name, int value);
    void evaluate();
    std::map<std::string, int, std::less<>> params_;
    std::string current_;
    bool dirty_ = true;
};

}  // namespace sl
