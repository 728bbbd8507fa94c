#pragma once
#include "engine/core/Component.h"

// Keeps its object across scene loads, from its first frame on.
class PersistAcrossScenes : public sl::Component {
  public:
    void onSetup() override;
};
