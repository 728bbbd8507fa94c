#include "builder/HostSeam.h"

namespace builderHost {
void wuchu() {}
void openVideo(std::function<void()>) {}
void ChangeThePanelState(int) {}
void ShowOnBuildFinish() {}
}  // namespace builderHost
