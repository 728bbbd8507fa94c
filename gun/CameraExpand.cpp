/*
 * Drives CameraZoom from two delayed tasks. Setup reads the zoom's start position and derives the
 * shifted one from it; enabling moves the camera there and makes it the zoom's normal view.
 * Disabling hands the view back through the zoom's own saved values.
 */
#include "gun/CameraExpand.h"

#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "gun/CameraZoom.h"

SL_COMPONENT(CameraExpand);

void CameraExpand::describe(sl::Fields& f) {
    f.field("xPositionValueForNewStartPos", xPositionValueForNewStartPos);
    f.field("newZoomedSize", newZoomedSize);
    f.field("normalStartPos", normalStartPos);
    f.field("newStartPos", newStartPos);
}

bool CameraExpand::inFirstScene() {
    return sl::SceneManager::activeSceneIndex() == 0;
}

void CameraExpand::onCreate() {
    instance = this;
}

void CameraExpand::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraExpand::onSetup() {
    if (inFirstScene() || !require(CameraZoom::instance.get(), "a CameraZoom on the main camera"))
        return;
    startTask(TakeStartPos());
}

void CameraExpand::onEnable() {
    if (!inFirstScene()) startTask(Reframe());
}

void CameraExpand::onDisable() {
    // Not while the scene itself goes: the camera goes with it.
    CameraZoom* zoom = CameraZoom::instance;
    if (inFirstScene() || !zoom || zoom->gameObject().destroyed()) return;
    zoom->BackToNormal();
}

sl::FrameTask CameraExpand::TakeStartPos() {
    co_await sl::seconds(0.5);
    normalStartPos = CameraZoom::instance->startPos;
    // A start x of 2 with an offset of 3 gives 5; y and z stay as they were.
    newStartPos = {normalStartPos.x + xPositionValueForNewStartPos, normalStartPos.y,
                   normalStartPos.z};
}

sl::FrameTask CameraExpand::Reframe() {
    // Longer than the half second in TakeStartPos, so when both tasks start together newStartPos
    // is set before it is used here.
    co_await sl::seconds(1);
    CameraZoom* zoom = CameraZoom::instance;
    if (!zoom || !zoom->mCamera) co_return;
    zoom->SetZoomCor(newStartPos, zoom->transform().position(), zoom->mCamera->orthographicSize,
                     newZoomedSize);
    // zoom() takes these two as its zoomed-out end, so later taps return to the reframed view.
    // BackToNormal restores from separate copies, which stay untouched here.
    zoom->startPos = newStartPos;
    zoom->normalSize = newZoomedSize;
}
