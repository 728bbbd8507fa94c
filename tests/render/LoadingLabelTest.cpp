// The loading overlay's label as drawn: the dots after "Loading" sit on the line the letters
// stand on, as English writes them, not at mid-height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/backend/sdl/Offscreen.h"
#include "engine/store/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/sdl/Pixels.h"
#include "tests/support/Play.h"

namespace sl::test::loading_label {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

TEST(LoadingLabel, TheDotsStandOnTheBaseline) {
    Play play(PlayOptions{.width = kWidth, .height = kHeight});
    play.engine().preferences().setString("lang", "en");
    play.load("Main");  // whose overlay is kept across loads
    play.load("ak47");
    play.press("Controls/Back Button");
    play.release();  // the overlay shows while the gun list loads
    Offscreen screen(kWidth, kHeight);
    screen.draw(play.engine());
    Picture p(screen.surface());
    Rect label = play.component<RectTransform>("Loading Overlay/Overlay/Label").screenRect();
    // The lowest ink in a band of columns: under the "L" that opens the label it is the
    // baseline ("g" hangs below it).
    auto ink = [](Rgb c) { return c.min() > 150; };
    auto lowestInk = [&](float from, float to) {
        int lowest = -1;
        for (int x = int(from); x < int(to); ++x)
            for (int y = int(label.y + label.height); y >= int(label.y); --y)
                if (ink(p.at(x + 0.5f, y + 0.5f))) lowest = lowest < 0 ? y : std::min(lowest, y);
        return lowest;
    };
    int left = -1, right = -1;
    for (int x = int(label.x); x < int(label.x + label.width); ++x) {
        if (lowestInk(x, x + 1) < 0) continue;
        if (left < 0) left = x;
        right = x;
    }
    ASSERT_GT(right, left) << "no label drawn";
    const int band = (right - left) / 12;
    const int baseline = lowestInk(left, left + band);
    const int dots = lowestInk(right - band, right + 1);
    ASSERT_GE(baseline, 0);
    EXPECT_LE(std::abs(dots - baseline), 2)
        << "the dots are drawn " << dots - baseline << " pixels above the baseline";
}

}  // namespace
}  // namespace sl::test::loading_label
