// A locked variant unlocked by a rewarded video, and the play states build mode reports.
#include <gtest/gtest.h>

#include "bridges/Constant.h"
#include "engine/core/Messages.h"
#include "engine/platform/SimulatedAds.h"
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
    SimulatedAds ads;
    // The ad network is there before the scene loads, as on a phone.
    BuilderPlay play("sar", {}, [&] { Engine::current().setAds(&ads); });
    ASSERT_TRUE(Constant::instance);
    play.advance(1.1);  // the first interstitial loads
    int before = play.host().count("wuchu");
    play.openBuild();
    play.category("Muzzle List");
    play.tap(BuilderPlay::tile("Muzzle List", "Suppressor"));
    EXPECT_EQ(play.host().count("wuchu"), before + 2);  // the category button and the tile
    play.finish();
    play.finish();
    // A fresh advertising manager shows the interstitial at the first finished build, then at
    // every fourth.
    EXPECT_EQ(ads.shown("interstitial"), 1);
    for (int shown : {1, 1, 1, 2, 2}) {
        if (play.find("Overlay Screens/Advertisement/Close"))
            play.tap("Overlay Screens/Advertisement/Close");
        play.advance(1.1);  // the next one loads
        play.openBuild();
        play.finish();
        EXPECT_EQ(ads.shown("interstitial"), shown);
    }
    play.engine().setAds(nullptr);
}

}  // namespace
}  // namespace sl::test
