/*
 * Moves an orthographic camera between a normal and a closer view, changing size and position
 * together. A tap runs zoom(), which toggles between the two; SetZoom moves to a view given by the
 * caller and always ends zoomed out. Both share isZoomed, the button's label and the disableM
 * gate. Creation must come first, since setup derives the closer size from the size read there.
 */
#include "gun/CameraZoom.h"

#include <string_view>

#include "bridges/Host.h"
#include "engine/content/Registry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Widgets.h"
#include "gun/GunFacing.h"
#include "menus/LocalizationManager.h"

SL_COMPONENT(CameraZoom);

void CameraZoom::describe(sl::Fields& f) {
    f.field("isZoomed", isZoomed);
    f.field("normalSize", normalSize);
    f.field("zoomedSize", zoomedSize);
    f.field("zoomValue", zoomValue);
    f.field("duration", duration);
    f.field("startPos", startPos);
    f.field("endPos", endPos);
    f.field("startPosOld", startPosOld);
    f.field("normalSizeOld", normalSizeOld);
    f.field("disableM", disableM);
    f.op("mZoom", [this] { mZoom(); });
    f.op("BackToNormal", [this] { BackToNormal(); });
    f.task("zoom", [this] { return zoom(); });
}

void CameraZoom::onCreate() {
    instance = this;
    if (!require(mCamera = gameObject().getComponent<sl::Camera>(), "a Camera on its own object"))
        return;
    normalSize = normalSizeOld = mCamera->orthographicSize;
    startPos = startPosOld = transform().position();
    // Taking z from the camera's own position keeps its depth unchanged through a zoom.
    endPos = {endPos.x, endPos.y, startPos.z};
}

void CameraZoom::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraZoom::onSetup() {
    sl::GameObject* button = sl::GameObject::find("Zoom Button");
    if (!require(text = button ? button->getComponentInChildren<sl::Text>() : nullptr,
                 "\"Zoom Button\" with a Text label"))
        return;
    icon = button->getComponent<sl::Image>();
    setLabel("zoom in");
    disableM = false;
    // A smaller orthographic size magnifies: a normal size of 5 with a zoomValue of 2 gives 3.
    zoomedSize = normalSize - zoomValue;
}

void CameraZoom::setLabel(const char* key) {
    if (text) text->text = LocalizationManager::GetInstance().text(key);
    // The magnifier shows what a tap does: "+" to zoom in, "−" to zoom back out.
    if (icon) icon->spritePath = std::string_view(key) == "zoom out" ? kZoomOutIcon : kZoomInIcon;
}

void CameraZoom::mZoom() {
    startTask(zoom());
    host::wuchu();
}

void CameraZoom::block() {
    // Closes the gate for a quarter of a second, during which zoom() returns at once, so a quick
    // double tap counts as one.
    disableM = true;
    startTask(Unblock());
}

sl::FrameTask CameraZoom::Unblock() {
    co_await sl::seconds(0.25);
    disableM = false;
}

sl::FrameTask CameraZoom::zoom() {
    if (disableM || !mCamera) co_return;
    block();
    bool in = !isZoomed;
    // Set before the movement starts, so the next accepted tap heads the other way even if this
    // one is still running.
    isZoomed = in;
    float fromSize = in ? normalSize : zoomedSize, toSize = in ? zoomedSize : normalSize;
    // The view moves toward the part it shows, across the picture's middle when the gun
    // faces left.
    sl::Vec3 close = endPos;
    // Mirrors the sideways offset around startPos: with a start x of 1 and an end x of 3, a sign
    // of -1 gives 1 - 2 = -1.
    close.x = startPos.x + GunFacing::sign() * (endPos.x - startPos.x);
    sl::Vec3 from = in ? startPos : close, to = in ? close : startPos;
    // The rate falls as duration grows: 1 gives 3, and 3 gives 1. The ends are captured by value,
    // so a change to startPos or normalSize meanwhile does not bend this movement.
    co_await sl::interpolateRate(3 / duration, [=, this](float p) {
        mCamera->orthographicSize = sl::lerp(fromSize, toSize, p);
        transform().setPosition(sl::lerp(from, to, p));
    });
    if (in)
        setLabel("zoom out");
    else
        setLabel("zoom in");
}

sl::FrameTask CameraZoom::SetZoom(sl::Vec3 newPos, sl::Vec3 curPos, float startZoom,
                                  float endZoom) {
    if (!mCamera) co_return;
    // Unlike zoom(), this does not test disableM first, so a requested view is not dropped just
    // after a tap.
    block();
    co_await sl::interpolateRate(2, [=, this](float p) {
        mCamera->orthographicSize = sl::lerp(startZoom, endZoom, p);
        transform().setPosition(sl::lerp(curPos, newPos, p));
    });
    setLabel("zoom in");
    isZoomed = false;
}

void CameraZoom::SetZoomCor(sl::Vec3 newPos, sl::Vec3 curPos, float startZoom, float endZoom) {
    startTask(SetZoom(newPos, curPos, startZoom, endZoom));
}

void CameraZoom::BackToNormal() {
    // The fields are put back at once, before the camera moves, so a zoom started from here on
    // uses the original view.
    startPos = startPosOld;
    normalSize = normalSizeOld;
    if (mCamera)
        SetZoomCor(startPosOld, transform().position(), mCamera->orthographicSize, normalSizeOld);
}
