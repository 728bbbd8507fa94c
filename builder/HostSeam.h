#pragma once
// The builder's calls to the publisher layer, in one place: the rewarded video and the
// play-state report go to the menus' host bridge and reward controller, the host's tap notice
// ("wuchu") to the channel bridge, the build-finished advertisement to the advertising
// manager.
#include <functional>

namespace builderHost {
void wuchu();
void openVideo(std::function<void()> rewarded);
void ChangeThePanelState(int state);
void ShowOnBuildFinish();
}  // namespace builderHost
