#pragma once
// Keeps the text label on its object in the current language: the table text of `key`, with
// "//" as a line break.
#include <string>

#include "engine/core/Component.h"

namespace sl {
class Text;
}

class LocalizationText : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;

    std::string key = " ";

  private:
    std::string shown() const;
    sl::Text* label_ = nullptr;
};
