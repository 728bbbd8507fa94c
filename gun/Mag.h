#pragma once
// Lets animation events on other objects (the magazine's own clips) reach the scene's magazine
// changer.
#include "engine/core/Component.h"

class Mag : public sl::Component {
  public:
    void describe(sl::Fields& f) override;

    void CheckForCount();
    void PlaySoundOut();
    void PlaySoundIn();
};
