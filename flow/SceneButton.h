#pragma once
#include <string>

#include "engine/core/Component.h"

// Loads a scene when the Button on the same object is clicked.
class SceneButton : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;

    std::string scene;
};
