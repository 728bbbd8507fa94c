/*
 * Snaps a scroll view to one tile and reports which tile that is. Init gathers the tiles and hooks
 * the scroll events; a slow release, a coasting list caught by onFrame, a tap and an animated
 * SetPostion then all go through StartPositioning, which runs the Positioning task. selectedTile
 * is where the list is heading, lastSelectedTile the page last announced. isAutoPositioning_
 * admits one move at a time, and isFixedMoving keeps a requested target from being replaced on the
 * way.
 */
#include "builder/StepScroller.h"

#include <cmath>

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

SL_COMPONENT(StepScroller);

namespace {
// Multiplied by the frame time, this is the share of the remaining distance covered in a frame:
// 0.02 s gives 14%.
constexpr float kApproachRate = 7;
constexpr float kCommitAt = 0.7f;
constexpr float kReenableAt = 0.95f;
constexpr float kCatchDeadZone = 5;
// Easing by a share of what is left only approaches the target, so this close counts as there and
// Positioning sets the exact place.
constexpr float kArrived = 0.5f;

float squared(sl::Vec2 v) {
    return v.x * v.x + v.y * v.y;
}
sl::Vec2 towards(sl::Vec2 a, sl::Vec2 b, float t) {
    return {sl::lerp(a.x, b.x, t), sl::lerp(a.y, b.y, t)};
}
}  // namespace

void StepScroller::describe(sl::Fields& f) {
    f.field("sensitiveStoppingSpeed", sensitiveStoppingSpeed);
    f.field("sensitiveMinStoppingDistance", sensitiveMinStoppingDistance);
    f.field("sensitiveMaxStoppingDistance", sensitiveMaxStoppingDistance);
    f.field("minSpeedRequireForDamping", minSpeedRequireForDamping);
    f.field("scoRect", scoRect);
    f.field("isDragging", isDragging);
    f.field("isFixedMoving", isFixedMoving);
    f.field("isAutoPositioning", isAutoPositioning_);
}

// A failed Init leaves the flag false, so a later request tries again.
void StepScroller::RequestToSetup() {
    if (!isInilized_) Init();
}

void StepScroller::onSetup() {
    if (!scoRect) scoRect = gameObject().getComponent<sl::ScrollView>();
}

void StepScroller::Init() {
    if (!scoRect) scoRect = gameObject().getComponent<sl::ScrollView>();
    if (!require(scoRect, "a ScrollView on its own object") ||
        !require(scoRect->content, "the ScrollView's content"))
        return;
    tiles.clear();
    for (sl::Transform* child : scoRect->content->transform().children()) {
        auto* tile = child->gameObject().getComponent<IPageTile>();
        // A child without a page tile keeps a null entry, so positions in this list stay equal to
        // child order.
        tiles.push_back(tile);
        if (tile) tile->OnClickedForNavigation().add([this](IPageTile& t) { OnTileClicked(t); });
    }
    selectNearestTile();
    scoRect->stopMovement();
    scoRect->onValueChanged.removeAllListeners();
    scoRect->onValueChanged.addListener([this](sl::Vec2) { OnValueChanged(); });
    scoRect->onBeginDrag.addListener([this] { OnBeginDrag(); });
    scoRect->onEndDrag.addListener([this] { OnEndDrag(); });
    scoRect->content->anchoredPosition.x = 0;
    isInilized_ = true;
}

float StepScroller::viewWidth() const {
    return scoRect->viewRect().canvasRect().width;
}

// Signed distance of the tile from the middle of the view. With a view 400 wide, content at -300
// and a tile at 500, it is -300 + 500 - 200 = 0: centred. targetFor solves the same sum for the
// content, 200 - 500 = -300.
float StepScroller::offsetFromMiddle(const IPageTile& tile) const {
    return scoRect->content->anchoredPosition.x + tile.layoutRect()->anchoredPosition.x -
           0.5f * viewWidth();
}

float StepScroller::targetFor(const IPageTile& tile) const {
    return 0.5f * viewWidth() - tile.layoutRect()->anchoredPosition.x;
}

void StepScroller::selectNearestTile() {
    IPageTile* nearest = nullptr;
    float best = 0;
    for (IPageTile* tile : tiles) {
        if (!tile || !tile->layoutRect()) continue;
        float d = std::fabs(offsetFromMiddle(*tile));
        if (!nearest || d < best) nearest = tile, best = d;
    }
    selectedTile = nearest;
}

void StepScroller::OnValueChanged() {
    // A tapped tile must stay selected while others pass through the middle on the way to it.
    if (!isFixedMoving) selectNearestTile();
}

void StepScroller::OnTileClicked(IPageTile& tile) {
    if (isFixedMoving || isAutoPositioning_) return;
    selectedTile = &tile;
    isFixedMoving = true;
    StartPositioning([this] { isFixedMoving = false; });
}

void StepScroller::OnBeginDrag() {
    if (isAutoPositioning_ || isFixedMoving || !scoRect) return;
    scoRect->movementType = sl::ScrollView::MovementType::Elastic;
    isDragging = true;
}

void StepScroller::OnEndDrag() {
    isDragging = false;
    if (!isInilized_) return;
    float limit = minSpeedRequireForDamping;
    // Squared speeds are compared, which spares a root. With the default 150, a release at 100
    // snaps here, while one at 400 coasts until onFrame catches it.
    if (squared(scoRect->velocity) <= limit * limit) StartPositioning();
}

void StepScroller::onFrame() {
    if (!isInilized_ || isAutoPositioning_ || isDragging || !selectedTile) return;
    sl::Vec2 v = scoRect->velocity;
    float speed2 = squared(v);
    if (speed2 == 0 || speed2 > sensitiveStoppingSpeed * sensitiveStoppingSpeed) return;
    float d = offsetFromMiddle(*selectedTile);
    if (std::fabs(d) <= kCatchDeadZone) return;
    // Between the two speed limits the tile must also lie inside a distance window whose near edge
    // shrinks with the speed: at 300, with the defaults, t = 300 * 40 / 600 = 20, so d must be
    // between 20 and 400 on the side given by the sign of v.x. Slower lists skip this test.
    if (speed2 > minSpeedRequireForDamping * minSpeedRequireForDamping) {
        float t = std::sqrt(speed2) * sensitiveMinStoppingDistance / sensitiveStoppingSpeed;
        bool inWindow = v.x > 0 ? t < d && d < sensitiveMaxStoppingDistance
                                : -sensitiveMaxStoppingDistance < d && d < -t;
        if (!inWindow) return;
    }
    scoRect->stopMovement();
    StartPositioning();
}

// The end callback of a dropped move never runs, so a caller that sets isFixedMoving must first
// know that no move is under way.
bool StepScroller::StartPositioning(std::function<void()> end) {
    if (isAutoPositioning_ || !selectedTile) return false;
    startTask(Positioning(std::move(end)));
    return true;
}

sl::FrameTask StepScroller::Positioning(std::function<void()> end) {
    sl::RectTransform& content = *scoRect->content;
    scoRect->setEnabled(false);
    isAutoPositioning_ = true;
    float targetX = targetFor(*selectedTile);
    sl::Vec2 target{targetX, content.anchoredPosition.y};
    float startX = content.anchoredPosition.x;
    bool committed = false;
    while (std::fabs(content.anchoredPosition.x - targetX) > kArrived) {
        content.anchoredPosition =
            towards(content.anchoredPosition, target, sl::Time::delta() * kApproachRate);
        co_await sl::nextFrame();
        // The loop is entered only when start and target are more than kArrived apart, so the
        // divisor is not zero. From 0 to -300, a content position of -215 gives about 0.72 and
        // announces the page.
        float progress = std::fabs((content.anchoredPosition.x - startX) / (targetX - startX));
        if (!committed && progress > kCommitAt) {
            committed = true;
            announceSelection();
        }
        if (progress > kReenableAt && !scoRect->enabled()) scoRect->setEnabled(true);
    }
    content.anchoredPosition = target;
    // Short moves can end below the commit mark: from 1 unit away, stopping with 0.5 left is only
    // half the way. A list already in place skips the loop altogether.
    if (!committed) announceSelection();
    if (!scoRect->enabled()) scoRect->setEnabled(true);
    scoRect->stopMovement();
    scoRect->movementType = sl::ScrollView::MovementType::Unrestricted;
    if (end) end();
    // isAutoPositioning_ is still set during the callback and this event, so a move requested from
    // either is dropped.
    OnAnimatingFinished.invoke(IndexForTile(selectedTile));
    isAutoPositioning_ = false;
}

void StepScroller::onDisable() {
    // A positioning stopped with its object would leave the list frozen: let it go.
    if (!isAutoPositioning_) return;
    isAutoPositioning_ = false;
    // The callback that would have cleared this belongs to the stopped move and will not run.
    isFixedMoving = false;
    if (scoRect) scoRect->setEnabled(true);
}

// Coming to rest on the page announced last reports nothing. While listeners run, lastSelectedTile
// still names the previous page.
void StepScroller::announceSelection() {
    if (!selectedTile || selectedTile == lastSelectedTile) return;
    OnSelectionChanged.invoke(IndexForTile(selectedTile));
    if (lastSelectedTile) lastSelectedTile->setIsActive(false);
    selectedTile->setIsActive(true);
    lastSelectedTile = selectedTile;
}

void StepScroller::SetPostion(int position, bool isAnimate) {
    if (!isInilized_ || tiles.empty()) return;
    if (position < 0 || position >= static_cast<int>(tiles.size()) || !tiles[position]) return;
    selectedTile = tiles[position];
    if (isAnimate) {
        // Announced before the move starts, so the announcement inside Positioning finds the same
        // tile and stays silent.
        announceSelection();
        // Held only by a move that runs: a dropped request must not leave taps blocked.
        if (!isAutoPositioning_) {
            isFixedMoving = true;
            StartPositioning([this] { isFixedMoving = false; });
        }
        return;
    }
    scoRect->stopMovement();
    scoRect->content->anchoredPosition.x = targetFor(*selectedTile);
    scoRect->stopMovement();
    announceSelection();
}

int StepScroller::IndexForTile(const IPageTile* tile) const {
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i] == tile) return static_cast<int>(i);
    return -1;
}
