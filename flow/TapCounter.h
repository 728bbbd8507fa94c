#pragma once
// Counts the taps that land on its object's collider and answers each with its sound: the
// smallest round trip from a touch to the game and back.
#include "engine/core/Component.h"

namespace sl {
class SoundSource;
}

class TapCounter : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    int taps = 0;

  private:
    sl::SoundSource* sound_ = nullptr;
};
