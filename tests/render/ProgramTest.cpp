// The slidelock program's pictures, run as a user would run it: in a window on SDL's dummy
// driver, headless with screenshots, and with no display at all.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "tests/engine/sdl/Pixels.h"
#include "tests/support/Play.h"
#include "tests/support/Program.h"

namespace sl::test {
namespace {

std::optional<Picture> readPng(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    Picture p(s);
    SDL_FreeSurface(s);
    return p;
}

// The smoke scene's box, 2 x 2 units around (2, 1), seen by its camera (5 units up from the
// middle) on a screen of `width` x `height`.
Vec2 smokeBox(int width, int height) {
    float perUnit = height / 10.0f;
    return {width / 2.0f + 2 * perUnit, height / 2.0f + perUnit};
}

const std::map<std::string, std::string> kNoDisplay{
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

class Program : public ::testing::Test {
  protected:
    std::vector<std::string> args(std::vector<std::string> more) {
        more.insert(more.begin(), {"--data-dir", (dir.path() / "data").string()});
        return more;
    }
    TempDir dir;
};

TEST_F(Program, WithNoDisplayPlaysTheDemoAndSaysWhereTheScreenshotsAre) {
    // No display named, and one named that is not there (SDL would fall back to a driver no
    // one can see).
    for (const char* display : {"", ":97"}) {
        auto env = kNoDisplay;
        env["DISPLAY"] = display;
        // SDL 2.26 leaves libdbus's connection data behind when a display does not open (it
        // never shuts D-Bus down); under the leak checker that is the library's, not ours.
        if (*display) env["ASAN_OPTIONS"] = "detect_leaks=0";
        std::filesystem::path here = dir.path() / (*display ? "unreachable" : "none");
        std::filesystem::create_directories(here);
        Outcome run = runProgram(args({}), env, here);
        EXPECT_EQ(run.status, 0) << run.output;
        std::filesystem::path folder = here / "slidelock-screenshots";
        EXPECT_NE(run.output.find("No display"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(folder.string()), std::string::npos) << run.output;
        int pictures = 0;
        for (auto& entry : std::filesystem::directory_iterator(folder)) {
            auto p = readPng(entry.path());
            ASSERT_TRUE(p) << entry.path();
            EXPECT_EQ(p->width(), 1280);
            EXPECT_EQ(p->height(), 720);
            EXPECT_GT(p->distinctColours(), 10) << entry.path() << " is blank";
            ++pictures;
        }
        EXPECT_GE(pictures, 2) << "DISPLAY=" << display;
    }
}

TEST_F(Program, HeadlessRunsNeedNoVideoDriverEvenForScreenshots) {
    std::map<std::string, std::string> broken{{"SDL_VIDEODRIVER", "no-such-driver"}};
    Outcome plain =
        runProgram(args({"--headless", "--scene", "smoke", "--frames", "3"}), broken, dir.path());
    EXPECT_EQ(plain.status, 0) << plain.output;

    Outcome shot = runProgram(args({"--headless", "--scene", "smoke", "--frames", "3",
                                    "--screenshot", "shots/smoke.png"}),
                              broken, dir.path());
    EXPECT_EQ(shot.status, 0) << shot.output;
    auto p = readPng(dir.path() / "shots" / "smoke.png");
    ASSERT_TRUE(p) << shot.output;
    Vec2 box = smokeBox(1280, 720);
    EXPECT_TRUE(near(p->at(box.x, box.y), {204, 77, 51}));
}

// A second start draws from the rasters the first one kept, and draws the same picture; with
// --no-raster-cache nothing is kept. Each start has a player of its own (the gold a visit pays
// shows on the gun screen, the same with the same seed), and the rasters are the machine's.
TEST_F(Program, ASecondStartDrawsTheSamePictureFromKeptRasters) {
    const std::filesystem::path cache = dir.path() / "cache";
    std::map<std::string, std::string> env{{"XDG_CACHE_HOME", cache.string()}};
    auto shot = [&](const std::string& name, std::vector<std::string> more = {}) {
        more.insert(more.end(),
                    {"--headless", "--scene", "ak47", "--frames", "0", "--screenshot", name,
                     "--seed", "1", "--profile", (dir.path() / ("player " + name)).string()});
        Outcome run = runProgram(more, env, dir.path());
        EXPECT_EQ(run.status, 0) << run.output;
        return readPng(dir.path() / name);
    };
    auto first = shot("first.png");
    const std::filesystem::path rasters = cache / "slidelock" / "rasters";
    auto kept = [&] {
        std::error_code ec;
        auto it = std::filesystem::directory_iterator(rasters, ec);
        return ec ? 0 : static_cast<int>(std::distance(it, std::filesystem::directory_iterator()));
    };
    int afterFirst = kept();
    EXPECT_GT(afterFirst, 5);
    auto second = shot("second.png");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->differing(*first, 0), 0);
    EXPECT_EQ(kept(), afterFirst) << "nothing made again";

    env["XDG_CACHE_HOME"] = (dir.path() / "unused").string();
    auto uncached = shot("uncached.png", {"--no-raster-cache"});
    ASSERT_TRUE(uncached);
    EXPECT_EQ(uncached->differing(*first, 0), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "unused"));
}

TEST_F(Program, WindowedRunTakesScreenshotsFromItsWindowAndFromScripts) {
    std::ofstream(dir.path() / "tour.txt") << "screenshot first.png\n"
                                              "tap target\n"
                                              "screenshot first.png/cannot.png\n";
    std::map<std::string, std::string> windowless{{"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
    Outcome run =
        runProgram(args({"--scene", "smoke", "--width", "800", "--height", "450", "--script",
                         (dir.path() / "tour.txt").string(), "--screenshot-dir", "tour", "--frames",
                         "2", "--screenshot", "last.png"}),
                   windowless, dir.path());
    // The script stops at the screenshot that cannot be written, naming it, and the run goes
    // on to its last picture.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("first.png/cannot.png"), std::string::npos) << run.output;
    for (const char* name : {"first.png", "last.png"}) {
        auto p = readPng(dir.path() / "tour" / name);
        ASSERT_TRUE(p) << name << "\n" << run.output;
        EXPECT_EQ(p->width(), 800);
        EXPECT_EQ(p->height(), 450);
        Vec2 box = smokeBox(800, 450);
        EXPECT_TRUE(near(p->at(box.x, box.y), {204, 77, 51})) << name;
    }
}

TEST_F(Program, AWindowedShotWithVibrationOnReachesTheDesktopHost) {
    std::ofstream(dir.path() / "shake.txt") << "load ak47\n"
                                               "set \"ak47 parts\" Shot.vibrate true\n"
                                               "wait 1\n"
                                               "hold \"Fire Button\" 0.3\n"
                                               "expect log \"host: vibrate 50 ms\"\n";
    std::map<std::string, std::string> windowless{{"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
    Outcome run =
        runProgram(args({"--script", (dir.path() / "shake.txt").string(), "--frames", "1"}),
                   windowless, dir.path());
    EXPECT_EQ(run.status, 0) << run.output;
}

// A script played in a window fails at a load that fails, as it does headless.
TEST_F(Program, AWindowedScriptFailsAtALoadThatFails) {
    std::ofstream(dir.path() / "run.txt") << "load nowhere\nexpect scene == nowhere\n";
    std::map<std::string, std::string> windowless{{"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
    Outcome run = runProgram(args({"--script", (dir.path() / "run.txt").string(), "--frames", "1"}),
                             windowless, dir.path());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("run.txt:1: a scene or prefab did not load: scenes/nowhere.json"),
              std::string::npos)
        << run.output;
}

// A window shows whatever did load, but the run still reports the scene that did not.
TEST_F(Program, AWindowedRunWithContentThatFailedToLoadExitsNonZero) {
    std::map<std::string, std::string> windowless{{"SDL_VIDEODRIVER", "dummy"},
                                                  {"SDL_AUDIODRIVER", "dummy"}};
    Outcome run = runProgram(args({"--scene", "nowhere", "--frames", "1"}), windowless, dir.path());
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("errors in scene or prefab files: 1"), std::string::npos)
        << run.output;
}

// A copy of the program in an installed tree plays the content installed beside it, not the
// source tree's; a content folder named that holds no build list is an error naming it.
TEST_F(Program, FindsTheContentInstalledBesideItFirst) {
    std::filesystem::path prefix = dir.path() / "prefix";
    std::filesystem::path content = prefix / "share" / "slidelock" / "content";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(content / "scenes");
    std::filesystem::copy_file(SLIDELOCK_BINARY, prefix / "bin" / "slidelock");
    std::ofstream(content / "build.json") << R"({"scenes": ["lone"]})";
    std::ofstream(content / "scenes" / "lone.json") << R"({"objects": [{"name": "thing"}]})";

    Outcome installed = runProgram(args({"check"}), {}, dir.path(), prefix / "bin" / "slidelock");
    EXPECT_EQ(installed.status, 0) << installed.output;
    EXPECT_NE(installed.output.find("lone"), std::string::npos) << installed.output;
    EXPECT_NE(installed.output.find("1 scenes checked, 0 failed"), std::string::npos)
        << installed.output;

    std::filesystem::path nowhere = dir.path() / "nowhere";
    Outcome named = runProgram(args({"--content", nowhere.string(), "check"}), {}, dir.path());
    EXPECT_EQ(named.status, 2) << named.output;
    EXPECT_NE(named.output.find((nowhere / "build.json").string() + ": no such folder"),
              std::string::npos)
        << named.output;
}

TEST_F(Program, SaysItsVersion) {
    Outcome run = runProgram({"--version"}, {}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string("slidelock ") + SLIDELOCK_VERSION + "\n");
}

// The long options a text names: "--name" words, with roff's "\-" read as "-".
std::set<std::string> longOptions(std::string text) {
    for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
    std::set<std::string> names;
    for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at)) {
        std::size_t end = at + 2;
        while (end < text.size() &&
               (std::islower(static_cast<unsigned char>(text[end])) || text[end] == '-'))
            ++end;
        if (end > at + 2) names.insert(text.substr(at, end - at));
        at = end;
    }
    return names;
}

TEST_F(Program, TheManPageListsTheOptionsOfTheHelp) {
    Outcome main = runProgram({"--help"}, {}, dir.path());
    Outcome check = runProgram({"check", "--help"}, {}, dir.path());
    ASSERT_EQ(main.status, 0) << main.output;
    ASSERT_EQ(check.status, 0) << check.output;
    std::set<std::string> help = longOptions(main.output + check.output);
    std::ifstream in(SLIDELOCK_MAN_PAGE);
    std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty()) << SLIDELOCK_MAN_PAGE;
    EXPECT_GT(help.size(), 10u);
    EXPECT_EQ(longOptions(page), help) << "packaging/slidelock.6 and --help disagree";
}

}  // namespace
}  // namespace sl::test
