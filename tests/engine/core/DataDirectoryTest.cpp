/*
 * Checks how the program picks its data directory and creates it. The order is the override, then
 * BURROWFIG_DATA_DIR, XDG_DATA_HOME and HOME. The tests set these variables through a guard that
 * puts them back, resolve a path below a temporary directory and look at the result, the modes on
 * disk or the error text. They run under an unusual umask, so a mode that depends on it would
 * show.
 */
#include "engine/core/DataDirectory.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace engine {
namespace {

using testing_support::TempDir;

/// Sets (or, with nullopt, unsets) environment variables while alive; restores them after.
class ScopedEnv {
public:
    // Keeps the value a name had before its first change only, so setting it again in a loop does
    // not lose the original. The old text is copied at once, because setenv may invalidate what
    // getenv returned.
    void Set(const char* name, std::optional<std::string> value) {
        if (!saved_.contains(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    // The original values by name; nullopt means the variable did not exist and must be removed
    // again.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type. If
// stat fails, the test is marked failed and the mode is 0.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class DataDirectoryTest : public testing::Test {
protected:
    // Under 0277 a directory asked for with 0700 comes out as 0500, and its owner could create
    // nothing inside it. The temporary directory is a member, so it is made before this runs and
    // removed after TearDown has put the old umask back.
    void SetUp() override {
        // A umask that would leave new directories unusable shows that the mode is set, not masked.
        oldMask_ = ::umask(0277);
    }
    void TearDown() override { ::umask(oldMask_); }
    TempDir temp;
    ScopedEnv env;

private:
    mode_t oldMask_ = 0;
};

TEST_F(DataDirectoryTest, PicksTheFirstSourceGivenAndCreatesItPrivate) {
    struct Case {
        const char* name;
        std::optional<std::string> overridePath, dataDir, xdg, home;
        std::string expected;  // below the temp dir
        std::string firstCreated;
    };
    const std::string t = temp.path.string();
    // Each case leads to a directory that does not exist yet, so its creation can be seen. The
    // last one uses home2 because the case before it has already created home.
    const Case cases[] = {
        {"override wins", t + "/o/data", t + "/env", t + "/xdg", t + "/home", "o/data", "o"},
        {"then BURROWFIG_DATA_DIR", std::nullopt, t + "/env/d", t + "/xdg", t + "/home", "env/d", "env"},
        {"then XDG_DATA_HOME", std::nullopt, std::nullopt, t + "/xdg", t + "/home", "xdg/burrowfig", "xdg"},
        {"empty variables are unset", std::nullopt, "", "", t + "/home", "home/.local/share/burrowfig", "home"},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "rel/xdg", t + "/home2",
         "home2/.local/share/burrowfig", "home2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Set("BURROWFIG_DATA_DIR", c.dataDir);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        const DataDirectory::Result result = DataDirectory::Resolve(c.overridePath);
        ASSERT_TRUE(result.Ok()) << result.error;
        EXPECT_EQ(result.path, temp.path / c.expected);
        // Climbs from the result up to the temporary directory, so the parents made on the way
        // must be private as well.
        for (auto dir = result.path; dir != temp.path; dir = dir.parent_path()) EXPECT_EQ(ModeOf(dir), 0700u) << dir;
        EXPECT_TRUE(std::filesystem::exists(temp.path / c.firstCreated));
        // The ignored relative path must not appear in the working directory either.
        EXPECT_FALSE(std::filesystem::exists("rel"));
    }
}

TEST_F(DataDirectoryTest, ExistingDirectoryIsUsedAsItIs) {
    const auto dir = temp.path / "existing";
    // The umask would also cut the mode of this directory, so chmod sets it afterwards, which the
    // umask does not affect.
    std::filesystem::create_directory(dir);
    ::chmod(dir.c_str(), 0755);
    std::ofstream(dir / "prefs.db") << "kept";
    // The slash at the end must not show up in the resulting path.
    const DataDirectory::Result result = DataDirectory::Resolve(dir.string() + "/");
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.path, dir);
    // The mode is not tightened to 0700 when the directory was there before.
    EXPECT_EQ(ModeOf(dir), 0755u);
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
}

TEST_F(DataDirectoryTest, RelativeOverrideBecomesAbsolute) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(temp.path);
    const DataDirectory::Result result = DataDirectory::Resolve("rel/./data");
    // Put back before the assertion, which leaves the test when it fails and would strand later
    // tests in a directory that is gone.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(result.Ok()) << result.error;
    // The "." in the middle is removed as well.
    EXPECT_EQ(result.path, temp.path / "rel" / "data");
}

TEST_F(DataDirectoryTest, FailuresNameTheDirectoryAndItsSource) {
    std::ofstream(temp.path / "file") << "not a directory";
    struct Case {
        const char* name;
        std::optional<std::string> overridePath, dataDir, xdg, home;
        std::string mentions;
    };
    const std::string t = temp.path.string();
    // An empty override is an error even though HOME is set, unlike an empty variable, which is
    // passed over. A file in the way also fails at once and does not lead on to the next source.
    const Case cases[] = {
        {"file in the way", t + "/file/data", std::nullopt, std::nullopt, t, t + "/file is not a directory"},
        {"variable points at a file", std::nullopt, t + "/file", std::nullopt, t, "(from BURROWFIG_DATA_DIR)"},
        {"empty override", "", std::nullopt, std::nullopt, t, "--data-dir"},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Set("BURROWFIG_DATA_DIR", c.dataDir);
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        const DataDirectory::Result result = DataDirectory::Resolve(c.overridePath);
        EXPECT_FALSE(result.Ok());
        // A failure leaves no path behind that a caller could use by mistake.
        EXPECT_TRUE(result.path.empty());
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace engine
