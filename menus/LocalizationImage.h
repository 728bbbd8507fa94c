#pragma once
// Shows the sprite of the current language on the image of its object: `zh` for "zh", `en`
// for "en"; any other language leaves the image as it is.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Image;
}

class LocalizationImage : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    std::string key;     // the language last applied
    std::string zh, en;  // sprite paths

  private:
    void apply();
    sl::Image* image_ = nullptr;
};
