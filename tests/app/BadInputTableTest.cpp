// The program given what a careless or hostile tester gives it: values that are not numbers,
// empty values, files of the wrong kind or size, content that multiplies without end, data
// folders named several ways. Each row: how the run is set up, the command, the exit status and
// the line it must print (and one it must not).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "tests/support/Play.h"
#include "tests/support/Program.h"

namespace sl::test {
namespace {
namespace fs = std::filesystem;

const fs::path kContent = SLIDELOCK_CONTENT_DIR;
// A sibling of the fixtures folder: /a/fixtures gives /a/scripts. A trailing slash in the macro
// would break this, since parent_path() would then only strip the slash.
const fs::path kScripts = fs::path(SLIDELOCK_FIXTURES_DIR).parent_path() / "scripts";

// A content folder that is the real one but for the text table, which `table` makes.
fs::path contentWithTable(const fs::path& dir, const std::function<void(const fs::path&)>& table) {
    fs::path content = dir / "content";
    fs::create_directories(content);
    // Links spare a copy of the real content. The resources folder is left out and made as a real
    // folder below, because writing the table through a link would change the real one.
    for (const auto& entry : fs::directory_iterator(kContent))
        if (entry.path().filename() != "resources")
            fs::create_symlink(entry.path(), content / entry.path().filename());
    fs::create_directories(content / "resources" / "My");
    // Nothing exists at this path yet, so the callback is free to make a file, a folder or a FIFO
    // there.
    table(content / "resources" / "My" / "lang.txt");
    return content;
}

// A content folder whose scene "fan" includes the prefab "p0", which includes "p1" `ways`
// times, and so on down to "p<levels>", an empty object; with no levels, "p0" includes itself.
// Ten ways make 10^16 objects long before the include depth stops a prefab including itself.
fs::path fanOutContent(const fs::path& dir, int ways, int levels) {
    fs::path content = dir / "content";
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "prefabs");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(content / "build.json") << R"({"scenes": ["fan"]})";
    std::ofstream(content / "scenes" / "fan.json") << R"({"objects": [{"prefab": "p0"}]})";
    // Writes levels + 1 files: 9 levels give p0 to p9, and 0 levels give p0 alone.
    for (int level = 0; level <= std::max(levels, 0); ++level) {
        std::ofstream prefab(content / "prefabs" / ("p" + std::to_string(level) + ".json"));
        prefab << R"({"name": "s", "children": [)";
        std::string next = "p" + std::to_string(levels == 0 ? 0 : level + 1);
        // The last level stays empty: with 9 levels, p8 includes p9 ten times and p9 gets an empty
        // child list. With 0 levels the first half of the condition keeps the loop going, so p0
        // lists itself `ways` times.
        for (int i = 0; i < ways && (levels == 0 || level < levels); ++i)
            prefab << (i ? "," : "") << R"({"prefab": ")" << next << R"("})";
        prefab << "]}";
    }
    return content;
}

// Makes the parent folders as needed and replaces a file that is already there.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa". An empty fragment would match at every position.
int occurrences(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++n;
    return n;
}

// Rows fill the members in this order, so a row that sets saysOnce without a forbidden text has to
// pass nullptr for neverSays. Both texts are looked for anywhere in the output, not as whole
// lines.
struct Case {
    const char* name;
    // Prepares the folder the program runs in and returns the arguments after the profile's.
    std::function<std::vector<std::string>(const fs::path& dir)> setUp;
    int status;  // -2: any status but 0
    const char* says;
    const char* neverSays = nullptr;
    bool saysOnce = false;
};

// For rows that need no files: the folder is ignored. The list is captured by value because the
// returned function is called long after the parameter is gone.
std::function<std::vector<std::string>(const fs::path&)> args(std::vector<std::string> a) {
    return [a](const fs::path&) { return a; };
}
// The script is written only when the row runs, into that row's own folder. It is passed by its
// bare name, which works because the program is started in that folder, and which keeps the
// expected messages free of the temporary path.
std::function<std::vector<std::string>(const fs::path&)> script(
    std::string text, std::vector<std::string> more = {}) {
    return [text, more](const fs::path& dir) {
        write(dir / "run.txt", text);
        std::vector<std::string> a{"--script", "run.txt"};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    };
}

// An exit status lies between 0 and 255, so a row cannot mean -2 literally. Rows use it where any
// failure will do, and give 2 where the exact status matters.
constexpr int kRefused = -2;

TEST(BadInput, EachIsAClearErrorAndTheRightExit) {
    const Case cases[] = {
        // Decimal options that are not finite numbers.
        {"NaN frame rate with a script",
         script("load ak47\nwait 2\nexpect scene == ak47\n", {"--fps", "nan"}), kRefused,
         "--fps: expected a number from 1 to 1,000, got \"nan\""},
        {"NaN frame rate for one frame", args({"--fps", "nan", "--frames", "1"}), kRefused,
         "--fps: expected a number from 1 to 1,000"},
        {"infinite frame rate", args({"--fps", "inf"}), kRefused, "--fps: expected a number"},
        {"NaN video length", args({"--video-seconds", "nan"}), kRefused,
         "--video-seconds: expected a number from 0 to 600, got \"nan\""},
        {"NaN ad load time", args({"--ad-load-seconds", "nan"}), kRefused,
         "--ad-load-seconds: expected a number from 0 to 600, got \"nan\""},
        // Prefabs that multiply.
        {"a prefab including itself ten times",
         [](const fs::path& dir) {
             // Ten branches at each level would all run into the depth limit, so seeing the
             // message just once shows that the whole load stops at the first one, not merely that
             // branch.
             return std::vector<std::string>{"--content", fanOutContent(dir, 10, 0).string(),
                                             "--scene",   "fan",
                                             "--frames",  "1"};
         },
         2,
         "prefabs p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > p0 > "
         "p0 > p0: prefabs include each other more than 16 deep; the load stops here",
         nullptr, true},
        {"a two-way fan-out says so once",
         [](const fs::path& dir) {
             // Even two ways give 2^16 = 65,536 branches sixteen includes down, each of which
             // could print the line if the load went on.
             return std::vector<std::string>{
                 "--content", fanOutContent(dir, 2, 0).string(), "--scene", "fan", "--frames", "1"};
         },
         2, "prefabs include each other more than 16 deep", nullptr, true},
        {"ten prefabs each including the next ten times",
         [](const fs::path& dir) {
             // Ten files nest less than 16 deep, so here only the object count can end the load.
             // The numbers grow tenfold per level: p5 alone would come to 10^5 = 100,000 objects
             // and p9 to 10^9. The expected chain runs down to p9, so the load goes into the depth
             // first.
             return std::vector<std::string>{"--content", fanOutContent(dir, 10, 9).string(),
                                             "--scene",   "fan",
                                             "--frames",  "1"};
         },
         2,
         "prefabs p0 > p1 > p2 > p3 > p4 > p5 > p6 > p7 > p8 > p9: more than 100,000 objects "
         "in one load; the load stops here",
         nullptr, true},
        // Empty values.
        {"empty data folder", args({"--data-dir", ""}), kRefused,
         "--data-dir: expected a value, got an empty one"},
        {"empty scene", args({"--scene", ""}), kRefused, "--scene: expected a value"},
        {"empty content folder", args({"--content", ""}), kRefused, "--content: expected a value"},
        {"empty screenshot", args({"--screenshot", ""}), kRefused,
         "--screenshot: expected a value"},
        {"empty script", args({"--script", ""}), kRefused, "--script: expected a value"},
        {"empty seed", args({"--seed", ""}), kRefused,
         "--seed: expected a whole number from 0 to 18446744073709551615, got \"\""},
        {"empty profile", args({"--profile", ""}), kRefused, "--profile: expected a value"},
        // Files of the wrong kind.
        {"a FIFO as the preference file",
         [](const fs::path& dir) {
             // Opening a FIFO for reading normally blocks until someone opens it for writing, so a
             // program that does not look at the file type first would hang here. The profile
             // folder already exists, as the loop below makes it before calling setUp. The run
             // still passes, but must not report anything as written.
             EXPECT_EQ(::mkfifo((dir / "profile" / "preferences.json").c_str(), 0600), 0);
             return std::vector<std::string>{"--frames", "1"};
         },
         0, "preferences: cannot read", "written"},
        {"a FIFO as the text table",
         [](const fs::path& dir) {
             // A text table that cannot be read is reported and the run goes on to status 0,
             // unlike the scene file further down, which ends it with 2.
             fs::path content = contentWithTable(
                 dir, [](const fs::path& t) { EXPECT_EQ(::mkfifo(t.c_str(), 0600), 0); });
             return std::vector<std::string>{"--content", content.string(), "--scene",
                                             "MainMenu",  "--frames",       "1"};
         },
         0, "lang.txt: not a regular file"},
        {"a folder as the text table",
         [](const fs::path& dir) {
             // The complaint about the file has to come once and stand alone: "has no key" must
             // not follow for the texts that are then missing.
             fs::path content =
                 contentWithTable(dir, [](const fs::path& t) { fs::create_directory(t); });
             return std::vector<std::string>{"--content", content.string(), "--scene",
                                             "MainMenu",  "--frames",       "1"};
         },
         0, "lang.txt: not a regular file", "has no key", true},
        {"a FIFO as a scene file",
         [](const fs::path& dir) {
             // This content folder is built by hand, since it needs only one scene. The build list
             // names the scene, so the error comes from opening its file and not from an unknown
             // scene name. write() also makes the content folder itself.
             write(dir / "content" / "build.json", R"({"scenes": ["fifo"]})");
             fs::create_directories(dir / "content" / "scenes");
             EXPECT_EQ(::mkfifo((dir / "content" / "scenes" / "fifo.json").c_str(), 0600), 0);
             return std::vector<std::string>{
                 "--content", (dir / "content").string(), "--scene", "fifo", "--frames", "1"};
         },
         2, "scenes/fifo.json: cannot open the scene file (cannot read"},
        // Seeds.
        {"a negative seed", args({"--seed", "-1"}), kRefused,
         "--seed: expected a whole number from 0 to 18446744073709551615, got \"-1\""},
        {"a seed beyond 64 bits", args({"--seed", "99999999999999999999999"}), kRefused,
         "--seed: expected a whole number"},
        // Frame counts.
        {"a check that would run for ever", args({"check", "--frames", "2000000000"}), kRefused,
         "--frames: expected a whole number from 1 to 10,000,000, got \"2000000000\""},
        {"a negative frame count prints a readable bound", args({"--frames", "-1"}), kRefused,
         "--frames: expected a whole number from 0 to 10,000,000, got \"-1\""},
        {"a check of no frames", args({"check", "--frames", "0"}), kRefused,
         "expected a whole number from 1 to 10,000,000, got \"0\"", "0.000000"},
        // Scripts that are not scripts.
        {"an endless script", args({"--script", "/dev/zero"}), 2,
         "cannot read /dev/zero: not a regular file"},
        {"a script larger than 64 MB",
         [](const fs::path& dir) {
             write(dir / "huge.txt", "");
             // Growing the file this way avoids writing 64 MB of text. The size is 64 * 1,048,576
             // + 1 = 67,108,865 bytes, one more than the bound in the expected message, so the row
             // tests the exact edge.
             fs::resize_file(dir / "huge.txt", (64u << 20) + 1);
             return std::vector<std::string>{"--script", "huge.txt"};
         },
         2, "huge.txt: larger than 67108864 bytes"},
        {"an empty script", script(""), 2, "run.txt: the script has no actions or expectations"},
        {"a script of comments only", script("# load ak47\n\n"), 2,
         "run.txt: the script has no actions or expectations"},
        {"an error repeated every loop of a clip is counted",
         [](const fs::path& dir) {
             // The clip lasts 0.25 seconds and calls a missing target once per loop. The expected
             // output is one full error and a count of 7 more, eight in all: at 60 frames a
             // second, 120 frames last 2 seconds, and 2 / 0.25 = 8 loops. A different frame count
             // or clip length changes the 7.
             write(dir / "content" / "build.json", R"({"scenes": ["loop"]})");
             write(dir / "content" / "scenes" / "loop.json", R"({"objects": [{"name": "gun",
               "components": [{"type": "ClipPlayer", "playOnCreate": "spin", "clips": [
                 {"name": "spin", "length": 0.25, "loop": true,
                  "tracks": [{"path": "", "property": "rotation", "keys": [[0, 0], [0.25, 90]]}],
                  "events": [{"time": 0.1, "call": "Ping", "target": "nowhere"}]}]}]}]})");
             return std::vector<std::string>{
                 "--content", (dir / "content").string(), "--scene", "loop", "--frames", "120"};
         },
         0,
         "error: gun: clip event target \"nowhere\" not found\nerror: (the error above came 7 "
         "more times)",
         nullptr, true},
        // Long lines are cut.
        {"a 10 MB line in the text table",
         [](const fs::path& dir) {
             // The real table is kept in front, so that the menu still finds its texts and the
             // long line is the only thing wrong. It is read from the real content folder because
             // the copy links everything but the resources. The added line holds 10 * 1,048,576 =
             // 10,485,760 letters; the message may quote its start, but never a run as long as the
             // forbidden text.
             fs::path content = contentWithTable(dir, [](const fs::path& t) {
                 std::ifstream real(kContent / "resources" / "My" / "lang.txt");
                 std::string text((std::istreambuf_iterator<char>(real)),
                                  std::istreambuf_iterator<char>());
                 write(t, text + std::string(10u << 20, 'x') + "\n");
             });
             return std::vector<std::string>{"--content", content.string(), "--scene",
                                             "MainMenu",  "--frames",       "1"};
         },
         0, "more bytes)\"",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh folder, so preferences, scripts and content left by one row cannot
        // affect the next.
        TempDir dir;
        fs::create_directories(dir.path() / "profile");
        std::vector<std::string> command{"--headless", "--profile",
                                         (dir.path() / "profile").string()};
        // Called after the profile folder is made, because a row may put a file into it, and
        // before the command is completed, because its result decides which form the command
        // takes.
        std::vector<std::string> more = c.setUp(dir.path());
        // A check is started without --headless, so the command is rebuilt around the profile
        // path, the third element: --profile, the folder, then check and its options. The braces
        // copy that path before the assignment replaces the list it came from.
        if (!more.empty() && more[0] == "check") command = {"--profile", command[2]};
        command.insert(command.end(), more.begin(), more.end());
        Outcome run = runProgram(command, {}, dir.path());
        // Greater than 0 rather than merely not 0, so a negative status fails the row too. Failure
        // messages show only the first 4,000 characters, since some rows exist to provoke huge
        // output.
        if (c.status == kRefused)
            EXPECT_GT(run.status, 0) << run.output.substr(0, 4000);
        else
            EXPECT_EQ(run.status, c.status) << run.output.substr(0, 4000);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output.substr(0, 4000);
        if (c.neverSays) {
            EXPECT_EQ(run.output.find(c.neverSays), std::string::npos)
                << run.output.substr(0, 4000);
        }
        if (c.saysOnce) {
            EXPECT_EQ(occurrences(run.output, c.says), 1) << run.output.substr(0, 4000);
        }
        // Holds for every row, including those that expect status 0: one bad input must not be
        // reported over and over, nor a 10 MB line echoed in full.
        EXPECT_LT(run.output.size(), 100'000u) << "a flood of lines";
    }
}

// Equipped on one spelling of the data folder, found on another: the second run's script
// expects every equipped part back.
TEST(BadInput, SavedBuildsSurviveAnotherSpellingOfTheDataFolder) {
    const struct {
        const char* name;
        // The folder to build in, and the one to look in, below the test's folder.
        const char* first;
        const char* second;
        // Runs between the two program runs. Rows that only spell the path differently leave it
        // empty, and an empty std::function tests as false.
        std::function<void(const fs::path& dir)> between;
    } cases[] = {
        {"a doubled separator", "d/files", "d//files", {}},
        {"a relative path", "d/files", "./d/../d/files", {}},
        {"through a link", "d/files", "link/files",
         [](const fs::path& dir) { fs::create_directory_symlink(dir / "d", dir / "link"); }},
        {"after the folder moved", "d/files", "moved/files",
         [](const fs::path& dir) { fs::rename(dir / "d", dir / "moved"); }},
        {"after the folder was copied", "d/files", "copy/files",
         [](const fs::path& dir) {
             // The original folder stays in place, so this row shows that the build can be read
             // from the copy, not that the first folder was given up.
             fs::copy(dir / "d", dir / "copy", fs::copy_options::recursive);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::path first = dir.path() / c.first;
        Outcome build = runProgram({"--headless", "--data-dir", first.string(), "--script",
                                    (kScripts / "build_ak47.txt").string()},
                                   {}, dir.path());
        // A failed build makes the second run meaningless. The assertion leaves the whole test, so
        // the remaining rows are not tried either.
        ASSERT_EQ(build.status, 0) << build.output;
        // The first program has ended by now, so its files are complete when the folder is linked,
        // moved or copied. The link and move rows need the folder "d" that this run made.
        if (c.between) c.between(dir.path());
        // A relative spelling stays as typed: relative to the folder the program starts in.
        std::string second = c.second[0] == '.' ? c.second : dir.path().string() + "/" + c.second;
        // Started in the test's folder, against which "./d/../d/files" is resolved. That spelling
        // also needs "d" to exist, which the first run has seen to.
        Outcome built = runProgram({"--headless", "--data-dir", second, "--script",
                                    (kScripts / "built_ak47.txt").string()},
                                   {}, dir.path());
        EXPECT_EQ(built.status, 0) << built.output;
        // Checked apart from the status, because a complaint about a file in the data folder need
        // not fail the script.
        EXPECT_EQ(built.output.find("not a data file"), std::string::npos) << built.output;
    }
}

// Two data folders in one parent share nothing when each player has a profile of their own;
// without --data-dir the profile holds the data folder too.
TEST(BadInput, EachProfileKeepsItsOwnPreferences) {
    TempDir dir;
    // The first run gets a profile and a data folder in different places, the second a profile
    // only. Comparing what each leaves on disk shows which option decides where a file goes.
    const fs::path one = dir.path() / "one", two = dir.path() / "two";
    const fs::path shared = dir.path() / "shared";
    Outcome first = runProgram({"--headless", "--profile", one.string(), "--data-dir",
                                (shared / "a").string(), "--frames", "1"},
                               {}, dir.path());
    ASSERT_EQ(first.status, 0) << first.output;
    Outcome second =
        runProgram({"--headless", "--profile", two.string(), "--frames", "1"}, {}, dir.path());
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(fs::is_regular_file(one / "preferences.json"));
    EXPECT_TRUE(fs::is_directory(shared / "a"));
    // Without --profile the preferences do go beside the data folder, where the Ctrl-C test in
    // HeadlessRunTest.cpp reads them. Naming a profile has to override that, or two players with
    // data folders in one parent would share the file.
    EXPECT_FALSE(fs::exists(shared / "preferences.json")) << "not beside the data folder";
    EXPECT_TRUE(fs::is_regular_file(two / "preferences.json"));
    // With no --data-dir given, the data folder is "files" inside the profile.
    EXPECT_TRUE(fs::is_directory(two / "files"));
    // Checking content plays every scene on folders of its own, never on a player's profile.
    const fs::path player = dir.path() / "player";
    Outcome check =
        runProgram({"--profile", player.string(), "check", "--frames", "1"}, {}, dir.path());
    EXPECT_EQ(check.status, 0) << check.output;
    // The folder was never made by the test, so even an empty one would show that the check had
    // touched the player's profile.
    EXPECT_FALSE(fs::exists(player));
}

}  // namespace
}  // namespace sl::test
