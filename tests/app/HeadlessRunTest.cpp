// Headless runs and checks as a user starts them: what bad scripts and scene files do to the
// exit status and what the program says about them.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "tests/support/Play.h"
#include "tests/support/Program.h"

namespace sl::test {
namespace {

// A content folder whose one scene nests its children 10,000 deep.
void writeDeepContent(const std::filesystem::path& content) {
    // The stream is a local that closes on return, so the scene is complete before a program is
    // started on it.
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "build.json") << R"({"scenes": ["deep"]})";
    std::ofstream deep(content / "scenes" / "deep.json");
    deep << R"({"objects": [)";
    // Opens 10,000 objects, each inside the child list of the one before, and the next loop closes
    // them all; the innermost list stays empty. The text is valid JSON, so only the nesting can be
    // refused. Depth like this can exhaust the stack of a reader that recurses without a limit.
    for (int i = 0; i < 10000; ++i) deep << R"({"name": "n", "children": [)";
    for (int i = 0; i < 10000; ++i) deep << "]}";
    deep << "]}";
}

// The rows tell two failures apart. A script line that is wrong as written ends with 2, as does a
// first scene that cannot be loaded; a well-formed line that fails when carried out ends with 1.
// So "../../escape.png" gives 2, while the path through a link, which looks harmless as text,
// gives 1.
TEST(HeadlessRuns, BadInputIsAClearErrorAndANonZeroExit) {
    struct Case {
        const char* name;
        const char* script;  // empty: no script
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {"a frame count out of range",
         "frames 99999999999\n",
         {},
         2,
         "run.txt:1: usage: frames N; N is a whole number from 0 to 10000000"},
        {"a value its field cannot hold",
         "load smoke\nset target TapCounter.taps 99999999999\n",
         {},
         2,
         "run.txt:2: TapCounter.taps: expected an integer from -2147483648"},
        {"a screenshot outside the folder",
         "screenshot ../../escape.png\n",
         {},
         2,
         "run.txt:1: FILE is a path below the screenshot folder"},
        {"a screenshot through a link that leads out of the folder",
         "load smoke\nscreenshot elsewhere/escape.png\n",
         {},
         1,
         "the name leads out of the screenshot folder"},
        {"a load that fails",
         "load nowhere\nexpect scene == nowhere\n",
         {},
         1,
         "run.txt:1: a scene or prefab did not load: scenes/nowhere.json: cannot open"},
        {"a first scene that is not there",
         "",
         {"--scene", "nowhere", "--frames", "1"},
         2,
         "errors in scene or prefab files: 1"},
        {"a scene that loads",
         "load smoke\ntap target\nexpect target TapCounter.taps == 1\n",
         {},
         0,
         "errors"},
    };
    TempDir dir, outside;
    // Gives the screenshot row a path without "..", elsewhere/escape.png, that still ends up in
    // the other folder.
    std::filesystem::create_directory_symlink(outside.path(), dir.path() / "elsewhere");
    for (auto& c : cases) {
        std::vector<std::string> args{"--headless", "--data-dir", (dir.path() / "data").string()};
        // The rows share one folder, so run.txt is replaced for each. A row with an empty script
        // passes no --script at all; otherwise it would pick up the file of the row before.
        if (*c.script) {
            std::ofstream(dir.path() / "run.txt") << c.script;
            args.insert(args.end(), {"--script", "run.txt"});
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome run = runProgram(args, {}, dir.path());
        EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << "\n" << run.output;
    }
    // The messages alone would not show that nothing was written, so the link's target is looked
    // at once all rows have run.
    EXPECT_TRUE(std::filesystem::is_empty(outside.path()));
}

TEST(HeadlessRuns, ASceneNestedTooDeeplyFailsTheCheckAndTheRun) {
    TempDir dir;
    writeDeepContent(dir.path() / "content");
    std::string content = (dir.path() / "content").string();
    Outcome check = runProgram({"--content", content, "check"}, {}, dir.path());
    // The same scene gives 1 here and 2 below: a check reports the problems it found, while a run
    // cannot start without its first scene.
    EXPECT_EQ(check.status, 1) << check.output;
    EXPECT_NE(check.output.find("children nest more than 100 levels deep"), std::string::npos)
        << check.output;
    Outcome run = runProgram({"--headless", "--content", content, "--data-dir",
                              (dir.path() / "data").string(), "--frames", "1"},
                             {}, dir.path());
    EXPECT_EQ(run.status, 2) << run.output;
}

// A component that keeps one instance for its scene (or one state for its object) works only
// with the first copy: a second one in a file is refused before anything runs.
TEST(HeadlessRuns, TheCheckRefusesASecondCopyOfAOneOnlyComponent) {
    // The limits are those given at registration: StateSaveManager is OnePerScene, so a copy on a
    // nested object counts too, while SaveAndRestore is OnePerObject and is refused only twice on
    // the same object.
    struct Case {
        const char* name;
        const char* objects;
        const char* says;
    } cases[] = {
        {"a second build controller",
         R"({"name": "a", "components": [{"type": "BuildController"}]},
            {"name": "b", "components": [{"type": "BuildController"}]})",
         "scenes/twice.json: b: a second BuildController in the scene (it takes one; the first is "
         "on a)"},
        {"a second state save manager below another object",
         R"({"name": "a", "components": [{"type": "StateSaveManager"}]},
            {"name": "b", "children": [{"name": "c", "components": [{"type": "StateSaveManager"}]}]})",
         "scenes/twice.json: b/c: a second StateSaveManager in the scene (it takes one; the first "
         "is on a)"},
        {"two save-and-restores on one object",
         R"({"name": "gun", "components": [{"type": "SaveAndRestore"}, {"type": "SaveAndRestore"}]})",
         "scenes/twice.json: gun: a second SaveAndRestore on the object (it takes one)"},
    };
    for (auto& c : cases) {
        TempDir dir;
        std::filesystem::path content = dir.path() / "content";
        std::filesystem::create_directories(content / "scenes");
        std::ofstream(content / "build.json") << R"({"scenes": ["twice"]})";
        // The row's text goes inside the array brackets, so a row can list several objects
        // separated by commas.
        std::ofstream(content / "scenes" / "twice.json") << "{\"objects\": [" << c.objects << "]}";
        Outcome check = runProgram({"--content", content.string(), "check"}, {}, dir.path());
        EXPECT_EQ(check.status, 1) << c.name << "\n" << check.output;
        EXPECT_NE(check.output.find(c.says), std::string::npos) << c.name << "\n" << check.output;
    }
}

// Two option changes in a row: the second waits for the once-a-second write, and Ctrl-C comes
// in that second. The run ends as a quit does, with the change on disk and a status that is
// no pass.
TEST(HeadlessRuns, CtrlCEndsTheRunWithTheLastPreferenceChangesWritten) {
    TempDir dir;
    // "say changed" is the mark the test waits for, printed after both taps. The 10,000,000 frames
    // that follow, the most a script line accepts, keep the program running until the signal
    // comes.
    std::ofstream(dir.path() / "run.txt") << "load glock\n"
                                             "tap \"Options Button\"\n"
                                             "wait 1\n"
                                             "tap \"Hints Toggle\"\n"
                                             "tap \"Smoke Toggle\"\n"
                                             "say changed\n"
                                             "frames 10000000\n";
    RunningProgram program(
        {"--headless", "--data-dir", (dir.path() / "files").string(), "--script", "run.txt"}, {},
        dir.path());
    ASSERT_TRUE(program.waitFor("changed"));
    program.signal(SIGINT);
    Outcome run = program.finish();
    // The shell convention for a program ended by a signal: SIGINT is 2, so the status is 130.
    EXPECT_EQ(run.status, 128 + SIGINT) << run.output;
    EXPECT_NE(run.output.find("stopped by signal"), std::string::npos) << run.output;
    // No --profile is given, so the preferences lie beside the data folder "files". If the file is
    // missing, the text read is empty and both searches below fail.
    std::ifstream file(dir.path() / "preferences.json");
    std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\"hints\""), std::string::npos) << saved;
    // The key of the second tap, the change still waiting to be written when the signal arrives.
    EXPECT_NE(saved.find("\"fx fog smoke and other\""), std::string::npos) << saved;
}

}  // namespace
}  // namespace sl::test
