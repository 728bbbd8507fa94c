#pragma once
// A one-button loader: the loading overlay, then the scene `gunSceneName`.
#include <string>

#include "engine/core/Component.h"

class LockedSceneManager : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void LoadLevel();

    std::string gunSceneName;
};
