#pragma once
// The builder's calls to the publisher layer, in one place: the host's tap notice ("wuchu")
// and the build-finished advertisement when their bridges are in the scene, the rewarded video
// through the menus' host bridge (the channel bridge's, when there is one), the play state
// through the reward controller.
#include <functional>

#include "menus/PlayState.h"

namespace builderHost {
void wuchu();
void openVideo(std::function<void()> rewarded);
void ChangeThePanelState(PlayState state);
void ShowOnBuildFinish();
}  // namespace builderHost
