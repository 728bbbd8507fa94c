// A locked variant unlocked by a rewarded video, and the play states build mode reports.
#include <gtest/gtest.h>

#include "bridges/AdsManager.h"
#include "bridges/Constant.h"
#include "engine/core/Messages.h"
#include "tests/builder/BuilderPlay.h"

namespace sl::test {
namespace {

const std::string kScopeId = "sar parts/pivot/recoil/movable part/scope";

TEST(Unlock, AVideoUnlocksTheCentredTileWithoutEquippingItAndASecondTapEquips) {
    BuilderPlay play("sar");
    play.openBuild();
    play.category("Optic List");
    play.tap(BuilderPlay::tile("Optic List", "Scope"));
    play.advance(1.5);
    EXPECT_EQ(play.equipLabel("Optic List"), "Tap To Unlock");
    EXPECT_TRUE(play.shown("pivot/recoil/movable part/scope"));  // previewed, locked or not

    play.tap(BuilderPlay::tile("Optic List", "Scope"));  // asks for the video
    EXPECT_EQ(play.host().count("openVideo"), 1);
    // The host plays it and answers, delivered in the next frame.
    Messages::send("RewardNode", "RewardSuccess");
    play.frames(1);
    EXPECT_TRUE(play.log().contains("解锁装备：" + kScopeId));
    EXPECT_EQ(DataManager::GetInt("locked_" + kScopeId, 0), 1);
    EXPECT_EQ(DataManager::GetInt("sarOptic List", 0), 0);  // not equipped by the unlock
    EXPECT_EQ(play.equipLabel("Optic List"), "Tap To Equiped");
    Transform* lock =
        play.object(BuilderPlay::tile("Optic List", "Scope")).transform().find("Lock");
    EXPECT_FALSE(lock->gameObject().activeSelf());

    play.tap(BuilderPlay::tile("Optic List", "Scope"));
    EXPECT_EQ(DataManager::GetInt("sarOptic List", 0), 2);
    EXPECT_TRUE(play.equippedMarkShown("Optic List"));
    play.finish();
    EXPECT_TRUE(play.shown("pivot/recoil/movable part/scope"));
    EXPECT_FALSE(play.shown("pivot/recoil/movable part/iron sight"));
}

TEST(Unlock, BuildModeReportsItsPlayStates) {
    BuilderPlay play("glock");
    auto states = [&] {
        std::vector<int> out;
        for (const auto& call : play.host().calls)
            if (call.method == "changeState") out.push_back(HostActivity::asInt(call.args.at(0)));
        return out;
    };
    std::size_t before = states().size();
    play.openBuild();
    play.finish();
    std::vector<int> seen = states();
    ASSERT_EQ(seen.size(), before + 2);
    EXPECT_EQ(seen[before], 6);
    EXPECT_EQ(seen[before + 1], 4);
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

TEST(Unlock, TapsSendTheHostsNoticeAndFinishingCountsTowardsTheAdvertisement) {
    BuilderPlay play("sar");
    ASSERT_TRUE(play.engine().instantiate("bridges"));
    ASSERT_TRUE(Constant::instance);
    ASSERT_TRUE(AdsManager::instance());
    int before = play.host().count("wuchu");
    play.openBuild();
    play.category("Muzzle List");
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    EXPECT_EQ(play.host().count("wuchu"), before + 2);  // the category button and the tile
    int counter = AdsManager::instance()->onBuildFinishCounter;
    play.finish();
    play.finish();
    // The advertising manager counts finished builds round from 3: a finish reached it.
    EXPECT_EQ(AdsManager::instance()->onBuildFinishCounter, counter == 3 ? 0 : counter + 1);
}

}  // namespace
}  // namespace sl::test
