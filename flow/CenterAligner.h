#pragma once
// Pads a horizontal scrolling list on both sides so its first and last items can sit in the
// middle of the view: half the viewport less half an item, one frame after start.
#include "engine/core/Component.h"

namespace sl {
class RectTransform;
class HorizontalLayoutGroup;
class FrameTask;
}  // namespace sl

class CenterAligner : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;

    sl::RectTransform* sampleTemplate = nullptr;
    sl::HorizontalLayoutGroup* horizontalLayoutGroup = nullptr;

  private:
    sl::FrameTask center();
};
