/*
 * Finding the game content takes two steps: contentCandidates lists the folders to try in order,
 * and findContent takes the first that holds a build.json or explains why none did. The tests
 * check the list as plain paths and the search on real temporary folders.
 */
#include "engine/content/ContentFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/store/TestFolders.h"

namespace sl::test {
namespace {

using Paths = std::vector<std::filesystem::path>;

TEST(ContentFolder, TheInstalledFolderBesideTheProgramComesBeforeTheSourceTree) {
    EXPECT_EQ(contentCandidates("", "/opt/game/bin/slidelock"),
              (Paths{"/opt/game/share/slidelock/content", SLIDELOCK_CONTENT_DIR}));
    // Unknown program path (no /proc): the source tree only.
    EXPECT_EQ(contentCandidates("", ""), (Paths{SLIDELOCK_CONTENT_DIR}));
    // A folder the user names is the only one tried.
    EXPECT_EQ(contentCandidates("mine", "/opt/game/bin/slidelock"), (Paths{"mine"}));
}

// "empty" exists but has no build.json, so existence alone is not enough. "first" and "second"
// both qualify, and only their order decides.
TEST(ContentFolder, TheFirstFolderWithABuildListWins) {
    TempFolder root;
    for (const char* name : {"empty", "first", "second"})
        std::filesystem::create_directory(root.path() / name);
    writeAll(root.path() / "first" / "build.json", "{}");
    writeAll(root.path() / "second" / "build.json", "{}");
    std::string error;
    auto found = findContent({root.path() / "missing", root.path() / "empty", root.path() / "first",
                              root.path() / "second"},
                             error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(*found, root.path() / "first");
}

// The whole message is compared: it tells a missing folder from a folder without the file, and
// ends with the option that helps.
TEST(ContentFolder, NoneFoundNamesEveryFolderTried) {
    TempFolder root;
    std::filesystem::create_directory(root.path() / "empty");
    std::string error;
    EXPECT_FALSE(findContent({root.path() / "missing", root.path() / "empty"}, error));
    EXPECT_EQ(error, "no game content found; tried:\n  " +
                         (root.path() / "missing" / "build.json").string() +
                         ": no such folder\n  " + (root.path() / "empty" / "build.json").string() +
                         ": no such file\nname the content folder with --content DIR");
}

}  // namespace
}  // namespace sl::test
