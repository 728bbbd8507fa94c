#pragma once
// Shared by the menu tests: the host's answers for a channel, and the play states reported.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Transform.h"
#include "tests/support/Play.h"

namespace menus_test {

// Where the gun selection's buttons sit.
inline const std::string kGuns = "Canvas/Guns/";

inline void answer(sl::test::Play& play, const std::string& channel, bool reward = false,
                   int age = 18) {
    play.host().results["getChannel"] = channel;
    play.host().results["getReward"] = reward;
    play.host().results["getAge"] = age;
}

inline std::vector<int> states(sl::test::Play& play) {
    std::vector<int> out;
    for (auto& c : play.host().calls)
        if (c.method == "changeState" && !c.args.empty())
            out.push_back(sl::HostActivity::asInt(c.args[0], -1));
    return out;
}

// The host plays the rewarded video asked for last and answers "RewardSuccess", delivered in
// the next frame, as a phone's host does.
inline void watchVideo(sl::test::Play& play) {
    EXPECT_GE(play.host().count("openVideo"), 1) << "no video was asked for";
    sl::Messages::send("RewardNode", "RewardSuccess");
    play.frames(1);
}

// Active in itself, found also under an inactive parent.
inline bool shown(sl::test::Play& play, const std::string& root, const std::string& path) {
    sl::Transform* t = play.object(root).transform().find(path);
    return t && t->gameObject().activeSelf();
}

}  // namespace menus_test
