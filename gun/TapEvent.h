#pragma once
// A scene event for a tappable gun part that no gun component watches itself (the revolver's
// cylinder, for one): a tap landing on its object's collider runs its bound calls.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class TapEvent : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onFrame() override;

    sl::CallList onTap;
};
