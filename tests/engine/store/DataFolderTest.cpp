/*
 * Checks how the data folder is chosen from SLIDELOCK_DATA_DIR, XDG_DATA_HOME and HOME, and where
 * the preferences file goes relative to it. Each case sets all three variables through EnvVar
 * objects pointing into a TempFolder; their destructors put the earlier values back before the
 * next case starts.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "tests/engine/store/TestFolders.h"

namespace sl {
namespace {

// Sets or clears an environment variable for the life of the object.
class EnvVar {
  public:
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer getenv returned. If
        // the variable was unset, old_ stays empty and the destructor unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, EnvironmentDecidesTheFolderAndItIsCreated) {
    test::TempFolder root;
    std::string r = root.path().string();
    struct Case {
        std::optional<std::string> dataDir, xdg, home;
        std::string expected;
    };
    // An empty variable counts as unset: row three passes over the empty data dir to XDG, row five
    // over the empty XDG to HOME. The first variable is used as given, minus a trailing slash; the
    // other two get a subfolder appended.
    for (const Case& c : std::vector<Case>{
             {r + "/own", r + "/xdg", r + "/home", r + "/own"},
             {r + "/own/", std::nullopt, r + "/home", r + "/own"},
             {std::string(), r + "/xdg", r + "/home", r + "/xdg/slidelock/files"},
             {std::nullopt, std::nullopt, r + "/home", r + "/home/.local/share/slidelock/files"},
             {std::nullopt, std::string(), r + "/home", r + "/home/.local/share/slidelock/files"},
         }) {
        EnvVar a("SLIDELOCK_DATA_DIR", c.dataDir), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        std::filesystem::path folder = defaultDataFolder();
        EXPECT_EQ(folder, std::filesystem::path(c.expected));
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST(DataFolder, PreferencesLieBesideTheDataFolder) {
    test::TempFolder root;
    // All three spell the same folder, so the path must be normalised before its parent is taken:
    // the plain parent_path() of "/game/files/" is "/game/files", not "/game".
    for (std::string given : {"/game/files", "/game/files/", "/game/./x/../files"}) {
        auto prefs = preferencesFileFor(root.path().string() + given);
        EXPECT_EQ(prefs, root.path() / "game" / "preferences.json") << given;
        EXPECT_TRUE(std::filesystem::is_directory(prefs.parent_path()));
    }
}

}  // namespace
}  // namespace sl
