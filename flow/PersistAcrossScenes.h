#pragma once
// Keeps its object across scene loads, from its first frame on.
#include "engine/core/Component.h"

class PersistAcrossScenes : public sl::Component {
  public:
    void onSetup() override;
};
