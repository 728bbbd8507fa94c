#pragma once
// The reticle of an optic: each press of its switch shows the next reticle of the list, and the
// gun's saved configuration keeps the one chosen.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class ReticleSwitch : public sl::Component {
  public:
    std::vector<std::string> reticles;  // sprite paths, in switching order

    void describe(sl::Fields& f) override;
    void NextReticle();
};
