#pragma once
// Reframes the gun scene's camera while its object is enabled: shifts it sideways and gives it
// another size, which then is the zoom's normal view; puts it back when the object is disabled.
// Does nothing in the scene of build index 0.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Vec.h"

class CameraExpand : public sl::Component {
  public:
    static inline sl::PerWorld<CameraExpand*> instance;

    float xPositionValueForNewStartPos = 0;  // editor: sideways offset of the reframed view
    float newZoomedSize = 0;                 // editor: size of the reframed view
    sl::Vec3 normalStartPos;
    sl::Vec3 newStartPos;

    void onCreate() override;
    void onSetup() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(sl::Fields& f) override;

  private:
    static bool inFirstScene();
    sl::FrameTask TakeStartPos();
    sl::FrameTask Reframe();
};
