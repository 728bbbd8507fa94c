#pragma once
// Turns a horizontal scroll view into a pager: however the list is moved (flick, drag and
// release, a tap on a tile), it comes to rest with one tile centred, and that tile becomes the
// selected page, announced once part-way through the move.
#include <functional>
#include <vector>

#include "builder/Interfaces.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace sl {
class FrameTask;
class ScrollView;
}  // namespace sl

class StepScroller : public sl::Component {
  public:
    sl::Event<int> OnAnimatingFinished;
    sl::Event<int> OnSelectionChanged;

    bool isInilized() const { return isInilized_; }
    bool isAutoPositioning() const { return isAutoPositioning_; }

    // Content units per second below which a coasting list may be caught and snapped.
    float sensitiveStoppingSpeed = 600;
    // At the stopping speed, the selected tile must still be at least this far from the
    // middle to be caught early (the distance shrinks with the speed).
    float sensitiveMinStoppingDistance = 40;
    // ... and nearer than this.
    float sensitiveMaxStoppingDistance = 400;
    // A release slower than this snaps at once; a faster one lets the list coast first.
    float minSpeedRequireForDamping = 150;

    sl::ScrollView* scoRect = nullptr;
    std::vector<IPageTile*> tiles;
    bool isDragging = false;
    IPageTile* selectedTile = nullptr;
    IPageTile* lastSelectedTile = nullptr;
    bool isFixedMoving = false;

    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onFrame() override;
    void onDisable() override;

    void RequestToSetup();
    void SetPostion(int position, bool isAnimate = true);
    void OnBeginDrag();
    void OnEndDrag();
    int IndexForTile(const IPageTile* tile) const;

  private:
    void Init();
    void selectNearestTile();
    void OnValueChanged();
    void OnTileClicked(IPageTile& tile);
    // False when a positioning is running already: the new one is dropped.
    bool StartPositioning(std::function<void()> end = {});
    sl::FrameTask Positioning(std::function<void()> end);
    void announceSelection();
    float viewWidth() const;
    float offsetFromMiddle(const IPageTile& tile) const;
    float targetFor(const IPageTile& tile) const;

    bool isInilized_ = false;
    bool isAutoPositioning_ = false;
};
