#pragma once
// An orthographic camera looking along its local +z. `orthographicSize` is half the height of
// the view in world units; the width follows the screen's aspect.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Ray.h"
#include "engine/math/Vec.h"

namespace sl {

class Camera : public Component {
  public:
    void describe(Fields& f) override;
    void onEnable() override;
    void onDisable() override;

    // The main camera: the first live camera marked main, else the first live camera.
    static Camera* main();

    float aspect() const;
    Vec3 screenToWorld(Vec3 screen) const;  // z: distance along the view from the camera
    Vec3 viewportToWorld(Vec3 viewport) const;
    Vec3 worldToScreen(Vec3 world) const;
    Ray screenPointToRay(Vec2 screen) const;

    // The view shown: the position and size, reframed by a framing component (CameraFit)
    // that scales the size by `viewScale` and moves the centre by `viewOffset` (in the
    // camera's own plane). Drawing and every screen mapping use it.
    Vec3 viewCentre() const;
    float viewSize() const { return orthographicSize * viewScale; }

    float orthographicSize = 5;
    float viewScale = 1;
    Vec2 viewOffset;
    bool isMain = true;
    float background[3] = {0.18f, 0.2f, 0.22f};
};

}  // namespace sl
