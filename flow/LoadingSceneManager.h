#pragma once
// Marks the loading scene's visuals; the two-stage load removes them once the target scene has
// been up for half a second.
#include "persistence/Singleton.h"

class LoadingSceneManager : public Singleton<LoadingSceneManager> {
  public:
    static void UnloadLoadingScene();
};
