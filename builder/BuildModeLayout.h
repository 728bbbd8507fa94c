#pragma once
// The gun screen's layout while building: the handling controls at the bottom of the screen
// (fire button and its counter and hint, fire-mode and zoom buttons), which the category bar
// and the part lists would cover, step aside, and the camera frames the gun above the bar, or
// above the open list. Leaving build mode puts back the controls that showed and the framing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectId.h"

namespace sl {
class CameraFit;
}

class BuildModeLayout : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    // The screen's lower edge the gun keeps clear of, in the controls' canvas units.
    float buildingInsetBottom = 150;  // the category bar
    float listInsetBottom = 490;      // a part list above it

  private:
    enum class Mode { Handling, Building, List };
    void enter(Mode mode);

    sl::CameraFit* fit = nullptr;
    float handlingInsetBottom = 0;
    Mode mode = Mode::Handling;
    std::vector<sl::ObjectId> stepped;  // the controls set aside, shown again on leaving
};
