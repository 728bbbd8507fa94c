#pragma once
// On the gun scene's orthographic main camera: the "Zoom Button" toggles between the normal
// view and a closer view of the gun; others move and resize the camera through SetZoom.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Vec.h"

namespace sl {
class Camera;
class Image;
class Text;
}  // namespace sl

class CameraZoom : public sl::Component {
  public:
    static inline sl::PerWorld<CameraZoom*> instance;

    sl::Camera* mCamera = nullptr;
    bool isZoomed = false;
    float normalSize = 0;    // size of the normal view; reframing changes it
    float zoomedSize = 0;    // size of the closer view
    float zoomValue = 1.5f;  // editor: how much smaller the closer view is
    float duration = 0.25f;  // base duration of a zoom, seconds
    sl::Vec3 startPos;       // camera position of the normal view; reframing changes it
    sl::Vec3 endPos;         // editor (x, y): camera position of the closer view
    sl::Vec3 startPosOld;    // the initial normal view
    float normalSizeOld = 0;
    bool disableM = false;  // zoom requests are ignored
    sl::Text* text = nullptr;
    sl::Image* icon = nullptr;  // the button's picture
    static constexpr const char* kZoomInIcon = "ui/button_zoom";
    static constexpr const char* kZoomOutIcon = "ui/button_zoom_out";

    void onCreate() override;
    void onSetup() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

    void mZoom();
    sl::FrameTask zoom();
    sl::FrameTask SetZoom(sl::Vec3 newPos, sl::Vec3 curPos, float startZoom, float endZoom);
    void SetZoomCor(sl::Vec3 newPos, sl::Vec3 curPos, float startZoom, float endZoom);
    void BackToNormal();

  private:
    void block();
    void setLabel(const char* key);
    sl::FrameTask Unblock();
};
