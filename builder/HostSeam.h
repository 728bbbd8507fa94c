#pragma once
// The builder's calls to the publisher layer: the host's tap notice and rewarded video, the
// play-state report and the build-finished advertisement.
#include <functional>

namespace builderHost {
void wuchu();
void openVideo(std::function<void()> rewarded);
void ChangeThePanelState(int state);
void ShowOnBuildFinish();
}  // namespace builderHost
