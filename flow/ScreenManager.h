#pragma once
// The two-stage load: through the "LoadingScreen" scene to a build index, keeping the loading
// scene up for at least `m_minDuration` seconds. Its object must survive the first switch
// (PersistAcrossScenes) for the task to go on; once the load is done a kept one removes itself,
// and so does one whose scene was left some other way (the back key, a direct load).
#include "engine/core/Component.h"

namespace sl {
class FrameTask;
}

class ScreenManager : public sl::Component {
  public:
    void describe(sl::Fields& f) override;
    void onSetup() override;
    void onDestroy() override;

    void GoLoading(int num);
    sl::FrameTask LoadSceneAsync(int sceneName);

    float m_minDuration = 1.5f;

  private:
    int sceneLoadedListener_ = -1;
    bool loading_ = false;
};
