#pragma once
// Loads a scene when the Button on the same object is clicked.
#include <string>

#include "engine/core/Component.h"

class SceneButton : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onCreate() override;

    std::string scene;
};
