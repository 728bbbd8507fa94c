// Muzzle variants: a suppressor takes effect timeToYield after it is enabled, also when it was
// enabled before the firing controller existed; the last enabled variant decides. A variant
// longer than the plain muzzle takes the flash along to its own tip, not the smoke's normal place.
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"
#include "gun/Shot.h"
#include "tests/gun/GunControlsFixture.h"
#include "tests/gun/GunScene.h"

namespace {

// Swaps muzzle parts by hiding one object and showing another, then checks what the firing
// controller and the flash and smoke positions make of it. A change counts only after the part's
// wait, so each swap is followed by a stretch of frames before anything is read. The first two
// tests use the glock scene, and the last builds its own scene to control which object wakes
// first.
const std::string kRecoil = "glock parts/pivot/recoil/";

TEST(SilencerTest, SuppressorQuietsTheGlockAfterItsWait) {
    gun_test::GunScene gun("glock");
    auto& play = gun.p();
    play.advance(1);
    // The parent transform is kept because its find() also reaches hidden children, while a lookup
    // by path would miss the part that was switched off.
    sl::Transform& recoil =
        play.object(kRecoil + "muzzle").transform().parent()->gameObject().transform();
    recoil.find("muzzle")->gameObject().setActive(false);
    recoil.find("suppressor")->gameObject().setActive(true);
    play.frames(6);  // 6/64 s: not yet
    EXPECT_FALSE(gun.shot().isSuppressor);
    // The seventh frame brings the time to 0.109 s, past a wait that 6 frames, 0.094 s, had not
    // reached.
    play.frames(1);
    EXPECT_TRUE(gun.shot().isSuppressor);
    EXPECT_EQ(play.object(kRecoil + "smoke").transform().localPosition(),
              play.object(kRecoil + "suppressor tip").transform().localPosition());

    auto& flash = play.component<sl::ParticleEmitter>(kRecoil + "flash");
    play.tap(gun.trigger());
    EXPECT_EQ(play.audio().count("fire silence"), 1);
    EXPECT_EQ(play.audio().count("fire"), 0);
    EXPECT_EQ(flash.playCount(), 0) << "no flash through a suppressor";

    // The old part goes off before the new one comes on, so the muzzle is the last one enabled and
    // decides.
    recoil.find("suppressor")->gameObject().setActive(false);
    recoil.find("muzzle")->gameObject().setActive(true);
    play.advance(0.2);
    EXPECT_FALSE(gun.shot().isSuppressor) << "the plain muzzle ends the quiet sound";
    EXPECT_EQ(play.object(kRecoil + "smoke").transform().localPosition(),
              play.object(kRecoil + "muzzle tip").transform().localPosition());
}

TEST(SilencerTest, ACompensatorMovesTheFlashButNotTheSmokesNormalPlace) {
    gun_test::GunScene gun("glock");
    auto& play = gun.p();
    play.advance(1);
    sl::Transform& recoil = *play.object(kRecoil + "muzzle").transform().parent();
    auto at = [&](const std::string& name) { return recoil.find(name)->localPosition(); };
    // Makes one swap and waits 0.2 s, longer than the wait measured in the test above, so callers
    // can read the positions at once.
    auto fit = [&](const std::string& off, const std::string& on) {
        recoil.find(off)->gameObject().setActive(false);
        recoil.find(on)->gameObject().setActive(true);
        play.advance(0.2);
    };
    // A copy taken before the first swap, since the compensator moves the flash and this place is
    // needed twice later.
    const sl::Vec3 flashAtSetup = at("flash");
    fit("muzzle", "compensator");
    EXPECT_EQ(at("flash"), at("compensator flash"));
    EXPECT_EQ(at("smoke"), at("compensator tip"));

    // Sent as a message by object and method name, and given one frame to be delivered.
    play.engine().world().messages().post({"glock parts", "NormalSmokePositionCor", ""});
    play.frames(1);
    EXPECT_EQ(at("smoke"), flashAtSetup) << "the smoke goes back where the flash stood";
    EXPECT_EQ(at("flash"), at("compensator flash"));

    fit("compensator", "muzzle");
    EXPECT_EQ(at("flash"), flashAtSetup) << "the plain muzzle takes the flash back";
    EXPECT_EQ(at("smoke"), at("muzzle tip"));
}

TEST(SilencerTest, VariantEnabledBeforeTheFiringControllerStillTakesEffect) {
    using namespace controls_test;
    sl::test::Play play;
    json scene = fixture();
    // The controller's object starts hidden, so the suppressor wakes up with nothing to report to.
    object(scene, "fx parts")["active"] = false;
    scene["objects"].push_back({{"name", "tip"}, {"position", {4, 1.2}}});
    json silencer = {{"type", "Silencer"}, {"pos", {{"ref", "tip"}}}, {"timeToYield", 0.25}};
    // A root object of its own, outside the hidden one, so that it is active from the start.
    // json::array keeps the single component a list.
    scene["objects"].push_back({{"name", "suppressor"}, {"components", json::array({silencer})}});
    load(play, scene);
    // Twice the suppressor's wait of 0.25 s, so the wait would be long over if it ran from the
    // enabling alone.
    play.advance(0.5);
    sl::Transform* parts = nullptr;
    // Walks the roots because the hidden object can't be found by path.
    for (sl::GameObject* root : play.engine().world().activeScene()->roots())
        if (root->name() == "fx parts") parts = &root->transform();
    ASSERT_NE(parts, nullptr);
    parts->gameObject().setActive(true);
    auto& shot = play.component<Shot>("fx parts");
    // Still quiet 0.2 s after the controller appears and in effect by 0.3 s, so the 0.25 s run
    // from the controller's start.
    play.advance(0.2);
    EXPECT_FALSE(shot.isSuppressor);
    play.advance(0.1);
    EXPECT_TRUE(shot.isSuppressor);
}

}  // namespace
