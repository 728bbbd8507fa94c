// Buttons bound to the social plugin's share calls, pressed by a player: what reaches the host.
#include <gtest/gtest.h>

#include "engine/platform/HostActivity.h"
#include "tests/support/Play.h"

namespace {

using sl::test::Play;

// Writes one UI button as scene JSON, its onClick bound to a method of the AndroidPlugins
// component on the "Plugins" object. The strings are pasted in unescaped, so a quote or backslash
// in one of them would break the JSON.
std::string button(const std::string& name, const std::string& call, const std::string& arg,
                   int y) {
    // An empty `arg` leaves the "arg" key out altogether instead of binding an empty string, as
    // for the Share button.
    std::string bound = R"({"target": "Plugins", "component": "AndroidPlugins", "call": ")" + call +
                        "\"" + (arg.empty() ? "" : R"(, "arg": ")" + arg + "\"") + "}";
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform",
        "anchoredPosition": [0, )" +
           std::to_string(y) + R"(], "sizeDelta": [300, 80]}, {"type": "Image"},
        {"type": "Button", "onClick": [)" +
           bound + "]}]}";
}

// The activity object brings its own trailing comma, so leaving it out still gives valid JSON. The
// buttons are 80 high and 150 apart, so a tap lands on just one.
std::string shareScene(bool withMainActivity) {
    return R"({"objects": [{"name": "Plugins", "components": [{"type": "AndroidPlugins"}]},)" +
           std::string(withMainActivity ? R"({"name": "Main Activity", "components": [
               {"type": "MainActivity", "packageName": "org.example.slidelock"}]},)"
                                        : "") +
           R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           button("Facebook", "callShareOnFacebook", "fb page", 300) + "," +
           button("Twitter", "callShareOnTwitter", "tw handle", 150) + "," +
           button("Google", "callShareOnGooglePlus", "gp id", 0) + "," +
           button("Share", "openShareIntent", "", -150) + "]}]}";
}

TEST(ShareButtons, EachButtonSendsItsHostCallWithItsArguments) {
    struct Case {
        const char* button;
        const char* method;
        std::vector<std::string> args;
    };
    // The scene binds at most one argument per button, so the rest is added on the way: Twitter's
    // second string, and both of Share's, whose link ends in the MainActivity's packageName.
    const Case cases[] = {
        {"Facebook", "shareOnFacebook", {"fb page"}},
        {"Twitter", "shareOnTwitter", {"tw handle", "Android my app"}},
        {"Google", "shareOnGplus", {"gp id"}},
        {"Share",
         "openShareIntent",
         {" Get  https://play.google.com/store/apps/details?id=org.example.slidelock", "Tarnwick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Play play;
        play.loadText(shareScene(true));
        play.tap(std::string("Canvas/") + c.button);
        ASSERT_EQ(play.host().count(c.method), 1);
        // Stops the test before `back()` reads an empty vector.
        ASSERT_FALSE(play.host().calls.empty());
        const auto& call = play.host().calls.back();
        // The share call must also be the last one the host got, since its arguments are read from
        // there.
        EXPECT_EQ(call.method, c.method);
        std::vector<std::string> args;
        for (const sl::HostValue& v : call.args) args.push_back(sl::HostActivity::asString(v));
        EXPECT_EQ(args, c.args);
        EXPECT_TRUE(play.log().errors().empty());
    }
}

TEST(ShareButtons, WithoutAMainActivityTheShareSheetIsNotOpenedAndTheLogSaysWhy) {
    Play play;
    play.loadText(shareScene(false));
    play.tap("Canvas/Share");
    EXPECT_EQ(play.host().count("openShareIntent"), 0);
    // Comparing the whole vector demands exactly this one error, not just that it is among others.
    EXPECT_EQ(play.log().errors(),
              std::vector<std::string>{
                  "Plugins: AndroidPlugins.openShareIntent: no MainActivity names the package"});
}

}  // namespace
