#include <gtest/gtest.h>

#include "engine/ui/Widgets.h"
#include "tests/support/Play.h"

namespace sl::test {
namespace {

// Two overlapping buttons ("Back" on top of "Under"), a slider and a trigger-only control.
// The camera sets the scale of world-unit pointer moves: 72 px a unit.
const char* kUi = R"({"objects": [
  {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Under", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [400, 400]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Back", "components": [
      {"type": "RectTransform", "anchoredPosition": [100, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "sizeDelta": [150, 50]}, {"type": "Text", "text": "Back"}]}]},
    {"name": "Slider UI", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [1000, 60]},
      {"type": "Image"}, {"type": "Slider", "minValue": 1, "maxValue": 3}]},
    {"name": "Fire", "components": [
      {"type": "RectTransform", "anchoredPosition": [-700, 0], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "EventTrigger"}]}]}
]})";

TEST(PointerDispatch, TheTopmostWidgetTakesThePressAndClicksOnReleaseOverIt) {
    Play play;
    play.loadText(kUi);
    int back = 0, under = 0;
    play.component<Button>("Canvas/Back").onClick.addListener([&] { ++back; });
    play.component<Button>("Canvas/Under").onClick.addListener([&] { ++under; });
    play.tap("Canvas/Back/Label");  // a text label catches nothing: its button gets it
    EXPECT_EQ(back, 1);
    EXPECT_EQ(under, 0);
    play.tap("Canvas/Under");  // the centre of Under is under Back too
    EXPECT_EQ(back, 2);
    play.player().tapAt({640 - 100 * 2.0f / 3, 360});  // left half of Under: Under only
    EXPECT_EQ(under, 1);
}

TEST(PointerDispatch, AReleaseElsewhereOrOnADisabledButtonDoesNotClick) {
    Play play;
    play.loadText(kUi);
    int back = 0;
    auto& button = play.component<Button>("Canvas/Back");
    button.onClick.addListener([&] { ++back; });
    play.press("Canvas/Back");
    play.move(-4, 0, 2);  // off the button before letting go
    play.release();
    EXPECT_EQ(back, 0);
    play.press("Canvas/Back");
    button.interactable = false;
    play.release();
    EXPECT_EQ(back, 0);
    button.interactable = true;
    play.tap("Canvas/Back");
    EXPECT_EQ(back, 1);
}

TEST(PointerDispatch, SlidersFollowTheHeldPointerAndTriggersGetDownAndUp) {
    Play play;
    play.loadText(kUi);
    auto& slider = play.component<Slider>("Canvas/Slider UI");
    std::vector<float> heard;
    slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
    play.press("Canvas/Slider UI");
    EXPECT_NEAR(slider.value(), 2, 1e-4);  // the centre of a 1..3 slider
    play.player().move(100, 0, 1);         // far right: clamped to the maximum
    EXPECT_EQ(slider.value(), 3);
    play.release();
    EXPECT_EQ(heard.size(), 2u);

    std::vector<std::string> trigger;
    auto& fire = play.component<EventTrigger>("Canvas/Fire");
    fire.pointerDown.addListener([&] { trigger.push_back("down"); });
    fire.pointerUp.addListener([&] { trigger.push_back("up"); });
    play.press("Canvas/Fire");
    play.move(0, 3, 2);  // up comes to the pressed control wherever the pointer is
    play.release();
    EXPECT_EQ(trigger, (std::vector<std::string>{"down", "up"}));
}

}  // namespace
}  // namespace sl::test
