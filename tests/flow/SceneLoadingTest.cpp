// The loading overlay, the two-stage load through "LoadingScreen", the back-button loader and
// the one-button loader, played on the real loading scene and overlay.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "flow/Loading.h"
#include "flow/LoadingScreen.h"
#include "flow/ScreenManager.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;

// A scene with the overlay and a button for each loader.
std::string scene(float minDuration) {
    // The minimum is spliced into the JSON as text: 1.5f becomes "1.500000", which parses as the
    // number again. Gun sits 400 units to the right of Exit so that a press on one does not land
    // on the other.
    return R"({"objects": [
      {"prefab": "loading overlay"},
      {"name": "ScreenManager", "components": [{"type": "ScreenManager", "m_minDuration": )" +
           std::to_string(minDuration) + R"(}, {"type": "PersistAcrossScenes"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Button",
           "onClick": [{"target": "Canvas/Exit", "call": "CallLoadingMenager", "arg": 0}]},
           {"type": "ExitToMainMenuSendMessage"}]},
        {"name": "Gun", "components": [
           {"type": "RectTransform", "anchoredPosition": [400, 0]},
           {"type": "Button", "onClick": [{"target": "Canvas/Gun", "call": "LoadLevel"}]},
           {"type": "LockedSceneManager", "gunSceneName": "ak47"}]}]}]})";
}

// Goes through the parent because a path lookup does not return a hidden object, while "Loading
// Overlay" itself stays active and only its "Overlay" child is switched. A missing child reads as
// not shown.
bool overlayShown(Play& play) {
    sl::Transform* o = play.object("Loading Overlay").transform().find("Overlay");
    return o && o->gameObject().activeSelf();
}

// The minimum goes both into the scene's ScreenManager and into the bounds the test expects, so a
// new case needs no other change.
struct TwoStageCase {
    const char* name;
    float minDuration;
};

// Times the stages in game seconds by stepping one frame at a time: tap to loading scene, loading
// scene to target, then target to the removal of the loading scene's manager.
TEST(TwoStageLoad, TheLoadingSceneStaysTheMinimumTimeAndGoesHalfASecondAfterTheTarget) {
    for (TwoStageCase c : {TwoStageCase{"no minimum", 0}, TwoStageCase{"1.5 s", 1.5f}}) {
        SCOPED_TRACE(c.name);
        Play play;
        play.loadText(scene(c.minDuration), "level");
        play.tap("Canvas/Exit");
        double asked = sl::Time::gameTime();
        // The time limit ends the loop if the scene never comes, so the assertion after it, not
        // the loop, decides whether the load worked.
        while (sl::SceneManager::activeSceneName() != "LoadingScreen" &&
               sl::Time::gameTime() < asked + 1)
            play.frames(1);
        ASSERT_EQ(sl::SceneManager::activeSceneName(), "LoadingScreen");
        // Read straight after the frame that brought the scene up, as targetUp is below, so their
        // difference is the loading scene's stay to within a frame.
        double loadingUp = sl::Time::gameTime();
        while (sl::SceneManager::activeSceneName() == "LoadingScreen" &&
               sl::Time::gameTime() < loadingUp + 5)
            play.frames(1);
        ASSERT_EQ(sl::SceneManager::activeSceneName(), "Main");
        double targetUp = sl::Time::gameTime();
        // At 64 frames a second the stay may exceed the minimum by three frames, 0.046875 s: with
        // 1.5 it must lie between 1.5 and 1.546875 s. The 1e-9 absorbs rounding in the summed
        // time.
        EXPECT_GE(targetUp - loadingUp, c.minDuration);
        EXPECT_LE(targetUp - loadingUp, c.minDuration + 3.0 / 64 + 1e-9)
            << "the target waits for nothing but the minimum and its own load";
        ASSERT_NE(play.find("Loading Scene Manager"), nullptr) << "kept past the switch";
        // Brackets the half second from both sides: the manager must still be there 30 frames
        // (0.46875 s) after the target came up and be gone after 33 (0.515625 s).
        play.advance(0.5 - 2.0 / 64);
        EXPECT_NE(play.find("Loading Scene Manager"), nullptr);
        play.advance(3.0 / 64);
        EXPECT_EQ(play.find("Loading Scene Manager"), nullptr);
        EXPECT_TRUE(play.log().errors().empty());
    }
}

TEST(TwoStageLoad, WithoutAScreenManagerTheExitLoadsBuildIndexZeroDirectly) {
    Play play;
    // This scene has no ScreenManager and its button passes 3 instead of the 0 used in scene(),
    // yet the exit still ends in Main.
    play.loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Exit", "components": [{"type": "RectTransform"}, {"type": "Button",
         "onClick": [{"target": "Canvas/Exit", "call": "CallLoadingMenager", "arg": 3}]},
         {"type": "ExitToMainMenuSendMessage"}]}]}]})",
                  "level");
    play.tap("Canvas/Exit");
    play.frames(1);  // a direct load takes effect at the start of the next frame
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
}

TEST(LoadingOverlay, ShowsForAGunLoadAndGoesOnTheFirstFrameWithNoLoad) {
    Play play;
    play.loadText(scene(0), "level");
    EXPECT_FALSE(overlayShown(play)) << "the overlay starts hidden";
    // Press and release are separate so that the overlay can be checked between the click and the
    // next frame. That single frame both brings in the gun scene and hides the overlay, so a check
    // after it would never see it shown.
    play.press("Canvas/Gun");
    play.player().release();  // the click: the overlay shows, the load waits for the next frame
    EXPECT_TRUE(overlayShown(play));
    play.frames(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "ak47");
    EXPECT_FALSE(overlayShown(play));
    EXPECT_NE(play.find("Loading Overlay"), nullptr) << "kept across the load";
}

TEST(LoadingOverlay, ShownWithNoLoadItGoesAtTheNextFrameAndASecondOverlayRemovesItself) {
    Play play;
    play.loadText(scene(0), "level");
    // Held to compare identity later: the overlay is kept across loads, so the pointer must still
    // be the instance after a scene change and a second overlay.
    LoadingScreen* first = LoadingScreen::instance();
    LoadingScreen::show();
    EXPECT_TRUE(overlayShown(play));
    play.frames(1);
    EXPECT_FALSE(overlayShown(play)) << "no load in progress: never stuck";

    play.load("LoadingScreen");
    // The duplicate gets one frame to remove itself, and the instance must still be the first one
    // afterwards.
    play.engine().instantiate("loading overlay");
    play.frames(1);
    EXPECT_EQ(LoadingScreen::instance(), first);
    int overlays = 0;
    // Walks the kept scene because a lookup by name gives one object and could not tell one
    // overlay from two. Those already marked destroyed do not count.
    for (auto& o : play.engine().world().keptScene().objects())
        if (o->name() == "Loading Overlay" && !o->destroyed()) ++overlays;
    EXPECT_EQ(overlays, 1);
}

TEST(Loading, TheBackKeyShowsTheProgressAndLoadsTheScene) {
    Play play;
    // The bar starts with a width of 0, so the 90 expected below can only come from the loader.
    play.loadText(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Background", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [0, 20]}]},
        {"name": "Loader", "components": [{"type": "Loading", "levelToLoad": "Main",
           "background": {"ref": "Canvas/Background"}, "text": {"ref": "Canvas/Percent"},
           "progressBar": {"ref": "Canvas/Bar"}}]}]}]})",
                  "level");
    // The two are hidden in different ways: the image's object is inactive, so find returns null,
    // while the label's object is still found and only its Text is disabled.
    EXPECT_EQ(play.find("Canvas/Background"), nullptr) << "hidden until the back key";
    EXPECT_FALSE(play.component<sl::Text>("Canvas/Percent").enabled());
    play.key(sl::Key::Escape);  // the key frame starts the load; the next one reads it
    auto& loader = play.component<Loading>("Canvas/Loader");
    // One progress reading shows in three places: the field, the label's text and the bar's width
    // in units. Everything is read before the last frame below, since that frame replaces the
    // scene that owns these components.
    EXPECT_EQ(loader.loadProgress, 90);
    EXPECT_EQ(play.component<sl::Text>("Canvas/Percent").text, "Loading 90%");
    EXPECT_FLOAT_EQ(play.component<sl::RectTransform>("Canvas/Bar").sizeDelta.x, 90);
    play.frames(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
}

}  // namespace

namespace {

// Takes both ways out of the real drill scenes: the button passes through the loading scene, while
// Escape stays in the drill, shows its progress there and goes straight to Main.
TEST(DrillLevels, TheDrillsButtonGoesThroughTheLoadingSceneAndEscapeShowsTheProgress) {
    sl::test::Play play;
    play.load("1");
    play.tap("Drill/Drills");
    // After 0.2 s the loading scene must be up and not yet left; 1.5 s later, 1.7 s after the tap,
    // the target must have replaced it.
    play.advance(0.2);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "LoadingScreen");
    play.advance(1.5);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
    EXPECT_TRUE(play.log().errors().empty());

    play.load("2");
    play.key(sl::Key::Escape);
    EXPECT_NE(play.find("Drill/Progress/Background"), nullptr);
    EXPECT_EQ(play.component<sl::Text>("Drill/Progress/Percent").text, "Loading 90%");
    play.frames(1);
    EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
}

// Counts roots of the kept scene by name, because a plain lookup could not show that several have
// piled up. One marked destroyed is already on its way out and is skipped.
int keptScreenManagers(sl::test::Play& play) {
    int n = 0;
    for (sl::GameObject* root : play.engine().world().keptScene().roots())
        if (root->name() == "ScreenManager" && !root->destroyed()) ++n;
    return n;
}

// The drill scenes keep their "ScreenManager" across the switch to finish the load; visits do
// not pile them up, and the last one still takes the player out through the loading scene.
TEST(DrillLevels, EveryVisitLeavesNoScreenManagerBehind) {
    sl::test::Play play;
    auto kept = [&] { return keptScreenManagers(play); };
    // Drills 1 and 2 come round again, so a manager left by an earlier visit to the same drill
    // would show as well as one left by another drill.
    for (const char* drill : {"1", "2", "3", "1", "2"}) {
        SCOPED_TRACE(drill);
        play.load(drill);
        // The count of 1 holds once the drill has run a frame. As each pass ends at 0, that one
        // belongs to this drill and not to the visit before.
        play.frames(1);
        EXPECT_EQ(kept(), 1) << "the drill's own, kept from its first frame";
        play.tap("Drill/Drills");
        play.advance(0.2);
        EXPECT_EQ(sl::SceneManager::activeSceneName(), "LoadingScreen");
        // The previous test finds drill 1 in Main by 1.7 s after the tap; waiting 2.7 s in all
        // leaves time for whatever outlives the switch to go before the count.
        play.advance(2.5);
        EXPECT_EQ(sl::SceneManager::activeSceneName(), "Main");
        EXPECT_EQ(kept(), 0);
    }
    EXPECT_TRUE(play.log().errors().empty());
}

// Left without its loader (a direct load, the back key's progress load), a drill's kept
// "ScreenManager" goes with the drill instead of piling up one per visit.
TEST(DrillLevels, LeavingWithoutTheTwoStageLoadLeavesNoScreenManagerBehind) {
    sl::test::Play play;
    auto kept = [&] { return keptScreenManagers(play); };
    // The back key goes last: the gun list it leads to may open a reward panel, which would
    // take the next drill's back key.
    struct Visit {
        const char* drill;
        // True leaves by Escape and ends in Main; false loads "ak47" directly, so the drill's own
        // loaders are not used at all.
        bool backKey;
    };
    for (Visit v : {Visit{"1", false}, Visit{"4", false}, Visit{"8", false}, Visit{"2", true}}) {
        SCOPED_TRACE(std::string(v.drill) + (v.backKey ? " by the back key" : " by a load"));
        play.load(v.drill);
        play.frames(1);
        EXPECT_EQ(kept(), 1);
        if (v.backKey) {
            play.key(sl::Key::Escape);
            // The key only starts the progress load, so the switch to Main and the clean-up get
            // time to finish before the checks below.
            play.advance(2);
        } else {
            play.load("ak47");
        }
        EXPECT_EQ(sl::SceneManager::activeSceneName(), v.backKey ? "Main" : "ak47");
        EXPECT_EQ(kept(), 0);
    }
    EXPECT_TRUE(play.log().errors().empty());
}

}  // namespace
