// Escape as the phone's back key in a gun scene: it closes the options menu first, then leaves.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "gun/MenuScript.h"
#include "tests/gun/GunScene.h"

namespace gun_test {
namespace {

TEST(BackKey, ClosesTheOpenOptionsMenuThenLeavesTheGun) {
    GunScene g("glock");
    g.settle(0.5);
    g.p().tap("Controls/Options Button");
    g.p().advance(0.5);
    ASSERT_TRUE(MenuScript::instance && MenuScript::instance->isOn);
    g.p().key(sl::Key::Escape);
    g.p().advance(0.5);
    EXPECT_FALSE(MenuScript::instance->isOn);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "glock") << "the first press only closes";

    g.p().key(sl::Key::Escape);
    g.p().advance(2);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
}

}  // namespace
}  // namespace gun_test
