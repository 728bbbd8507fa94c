#pragma once
// The gun's malfunction statistics, one line at the foot of its options menu: rounds fired,
// malfunctions met and cleared, and the best clearing time of each kind met, as `Malfunction`
// keeps them in the preferences while the option is on. Empty until there is something to show.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

class MalfunctionStats : public sl::Component {
  public:
    void onSetup() override;
    void onAfterFrame() override;

    // The line for the scene's statistics; empty for a gun that never fired with the option on.
    static std::string lineFor(const std::string& scene);

  private:
    sl::Text* label_ = nullptr;
};
