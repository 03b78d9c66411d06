// Tests of the file services: the writable directory's defaults and creation, and search paths.
#include "engine/services/FileUtils.h"

#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The parent folder has to exist already: ofstream creates no folders, and a failed open goes
// unreported here. That is why tests call create_directories before they write to a nested path.
// Binary mode keeps the bytes exactly as given.
void writePlain(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets the variables that choose the writable directory for one test and restores them after,
// so no test ever resolves to the real home.
class EnvironmentGuard {
public:
    // Entries are pushed in the order of kNames, so index i means the same variable in both lists.
    // A variable that is not set is saved as nullopt, which keeps it apart from one set to an
    // empty string.
    EnvironmentGuard() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied into a string because a later setenv or unsetenv may invalidate
            // the pointer that getenv returned.
            m_saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // A variable that was unset before the test is removed again, not left behind as an empty
    // string.
    ~EnvironmentGuard() {
        for (size_t i = 0; i < kNames.size(); ++i) {
            set(kNames[i], m_saved[i]);
        }
    }
    // A copy would write the saved values back a second time when it is destroyed, possibly in the
    // middle of a test.
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

    // Static, so tests can call it without naming the fixture's object. nullopt removes the
    // variable, while an empty string sets it to empty; the table below needs both. The last
    // argument of setenv makes it replace an existing value.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    // A variable that a test sets but that is absent from this list would keep its test value for
    // the tests that run later.
    static inline const std::vector<const char*> kNames = {"FUSECELL_DATA_DIR", "XDG_DATA_HOME",
                                                           "HOME"};
    std::vector<std::optional<std::string>> m_saved;
};

// Members are built from top to bottom and destroyed in reverse, so the environment is saved
// before anything else starts and restored after the other two are gone. GoogleTest builds a new
// fixture for each test, so search paths and writable paths set on `files` do not carry over.
class FileUtilsTest : public ::testing::Test {
protected:
    EnvironmentGuard environment;
    testsupport::TempDirectory temp;
    engine::FileUtils files;
};

TEST_F(FileUtilsTest, DefaultWritablePathFollowsTheEnvironmentInOrder) {
    const std::string base = temp.path();
    struct Case {
        const char* what;
        std::optional<std::string> dataDir;
        std::optional<std::string> xdgDataHome;
        std::optional<std::string> home;
        std::string expected;
    };
    // The override is used as it stands apart from the closing slash, XDG_DATA_HOME gets
    // "fusecell/" added, and HOME gets ".local/share/fusecell/". A value that is empty falls
    // through to the next variable, and so does a relative XDG path: with "relative/xdg" and HOME
    // at base + "home" the answer is base + "home/.local/share/fusecell/".
    const Case cases[] = {
        {"override wins", base + "data", base + "xdg", base + "home", base + "data/"},
        {"override keeps its slash", base + "data/", std::nullopt, base + "home", base + "data/"},
        {"empty override ignored", std::string(), base + "xdg", base + "home",
         base + "xdg/fusecell/"},
        {"xdg data home", std::nullopt, base + "xdg/", base + "home", base + "xdg/fusecell/"},
        {"relative xdg ignored", std::nullopt, "relative/xdg", base + "home",
         base + "home/.local/share/fusecell/"},
        {"home", std::nullopt, std::nullopt, base + "home", base + "home/.local/share/fusecell/"},
        {"home with slash", std::nullopt, std::string(), base + "home/",
         base + "home/.local/share/fusecell/"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each row sets or unsets all three variables, so nothing from the row before can decide
        // the result.
        EnvironmentGuard::set("FUSECELL_DATA_DIR", test.dataDir);
        EnvironmentGuard::set("XDG_DATA_HOME", test.xdgDataHome);
        EnvironmentGuard::set("HOME", test.home);

        EXPECT_EQ(engine::FileUtils::defaultWritablePath(), test.expected);
    }
    // Working out the default must not touch the disk; creation is left to getWritablePath.
    EXPECT_FALSE(fs::exists(base + "data"));
    EXPECT_FALSE(fs::exists(base + "home"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnFirstUse) {
    // Two levels are missing, so the directory can be made only if its parent is made as well.
    EnvironmentGuard::set("FUSECELL_DATA_DIR", temp.file("nested/data"));
    ASSERT_FALSE(fs::exists(temp.file("nested")));

    EXPECT_EQ(files.getWritablePath(), temp.file("nested/data/"));

    EXPECT_TRUE(fs::is_directory(temp.file("nested/data")));
}

TEST_F(FileUtilsTest, SetWritablePathAddsTheSlashAndCreatesTheDirectoryOnUse) {
    files.setWritablePath(temp.file("chosen"));
    // The setter just takes the choice; the directory appears with the first getWritablePath.
    EXPECT_FALSE(fs::exists(temp.file("chosen")));

    EXPECT_EQ(files.getWritablePath(), temp.file("chosen/"));
    EXPECT_TRUE(fs::is_directory(temp.file("chosen")));

    // The earlier path has been used by now, so the new one must be created in its turn. Its own
    // slash is kept and not doubled.
    files.setWritablePath(temp.file("second/"));
    EXPECT_EQ(files.getWritablePath(), temp.file("second/"));
    EXPECT_TRUE(fs::is_directory(temp.file("second")));
}

TEST_F(FileUtilsTest, EmptyWritablePathReturnsToTheDefault) {
    EnvironmentGuard::set("FUSECELL_DATA_DIR", temp.file("default"));
    files.setWritablePath(temp.file("chosen"));
    EXPECT_EQ(files.getWritablePath(), temp.file("chosen/"));

    // An empty string withdraws the choice instead of naming a directory. The next call goes back
    // to the environment and creates the default, although another path was already in use.
    files.setWritablePath("");

    EXPECT_EQ(files.getWritablePath(), temp.file("default/"));
    EXPECT_TRUE(fs::is_directory(temp.file("default")));
}

TEST_F(FileUtilsTest, UncreatableWritablePathIsLogged) {
    testsupport::LogCapture log;
    // A regular file stands where a parent directory would be needed, so creation fails whatever
    // rights the test runs with.
    writePlain(temp.file("plain"), "not a directory");
    files.setWritablePath(temp.file("plain/data"));

    // The path is returned even though it could not be created; the log line is the sign of the
    // failure.
    EXPECT_EQ(files.getWritablePath(), temp.file("plain/data/"));

    EXPECT_TRUE(log.contains("FileUtils: cannot create the writable directory " +
                             temp.file("plain/data/")));
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    fs::create_directories(temp.file("patch/res"));
    fs::create_directories(temp.file("base/res"));
    writePlain(temp.file("patch/res/both.png"), "patch");
    writePlain(temp.file("base/res/both.png"), "base");
    writePlain(temp.file("base/res/only-base.png"), "base");
    // One entry comes with a slash and one without; both must join with the name to give a single
    // slash.
    files.setSearchPaths({temp.file("patch"), temp.file("base/")});

    EXPECT_EQ(files.fullPathForFilename("res/both.png"), temp.file("patch/res/both.png"));
    EXPECT_EQ(files.fullPathForFilename("res/only-base.png"), temp.file("base/res/only-base.png"));
    // A name that is found nowhere comes back unchanged, so the caller gets no separate failure
    // signal.
    EXPECT_EQ(files.fullPathForFilename("res/nowhere.png"), "res/nowhere.png");
    // An absolute name skips the search: the copy in base is returned although patch, which comes
    // first, holds a file of the same relative name.
    EXPECT_EQ(files.fullPathForFilename(temp.file("base/res/both.png")),
              temp.file("base/res/both.png"));
}

TEST_F(FileUtilsTest, RelativeSearchPathsAndNamesResolveBelowTheResourceRoot) {
    fs::create_directories(temp.file("install/res/Font"));
    writePlain(temp.file("install/res/block.plist"), "sheet");
    writePlain(temp.file("install/res/Font/ui.fnt"), "font");
    writePlain(temp.file("elsewhere.png"), "absolute");
    files.setResourceRoot(temp.file("install"));
    // The two relative entries are taken below the root, so "res/Font" means install/res/Font/.
    // For "ui.fnt" the lookup passes install/res/, which has no such file, and finds it in the
    // next entry.
    files.setSearchPaths({"res", "res/Font", temp.path()});

    EXPECT_EQ(files.getResourceRoot(), temp.file("install/"));
    EXPECT_EQ(files.fullPathForFilename("ui.fnt"), temp.file("install/res/Font/ui.fnt"));
    // A name that carries its folder is found below the root itself.
    EXPECT_EQ(files.fullPathForFilename("res/block.plist"), temp.file("install/res/block.plist"));
    // Absolute search paths are not moved under the root.
    EXPECT_EQ(files.fullPathForFilename("elsewhere.png"), temp.file("elsewhere.png"));
    EXPECT_EQ(files.fullPathForFilename("missing.png"), "missing.png");
}

TEST_F(FileUtilsTest, DirectoryIsNotTakenForAFile) {
    fs::create_directories(temp.file("first/res"));
    fs::create_directories(temp.file("second"));
    writePlain(temp.file("second/res"), "a file named like the directory");
    // "res" is a directory in the first path and a file in the second, so the search must go on
    // past the directory and not stop at the first thing of that name.
    files.setSearchPaths({temp.file("first"), temp.file("second")});

    EXPECT_EQ(files.fullPathForFilename("res"), temp.file("second/res"));
    EXPECT_FALSE(files.isFileExist(temp.file("first/res")));
    EXPECT_TRUE(files.isFileExist(temp.file("second/res")));
    EXPECT_FALSE(files.isFileExist(temp.file("absent")));
    EXPECT_FALSE(files.isFileExist(""));
}

TEST_F(FileUtilsTest, SearchPathsGetTheirSlashAndAreNotRepeated) {
    files.addSearchPath(temp.file("res"));
    // The slash is added before the comparison, so "res" and "res/" count as the same entry and
    // the first keeps its place.
    files.addSearchPath(temp.file("res/"));
    files.addSearchPath(temp.file("more/"));

    EXPECT_EQ(files.getSearchPaths(),
              (std::vector<std::string>{temp.file("res/"), temp.file("more/")}));

    // Setting the list drops the earlier entries instead of adding to them.
    files.setSearchPaths({temp.file("only")});
    EXPECT_EQ(files.getSearchPaths(), (std::vector<std::string>{temp.file("only/")}));
}

TEST_F(FileUtilsTest, GetContentsReadsThroughTheSearchPaths) {
    fs::create_directories(temp.file("res/fonts"));
    writePlain(temp.file("res/fonts/score.fnt"), "info face=score");
    files.addSearchPath(temp.file("res"));

    std::string bytes;
    ASSERT_TRUE(files.getContents("fonts/score.fnt", bytes));
    EXPECT_EQ(bytes, "info face=score");

    // A known value shows that failed reads leave the output alone. The second one asks for
    // "fonts", which exists below the search path but is a directory.
    bytes = "untouched";
    EXPECT_FALSE(files.getContents("fonts/missing.fnt", bytes));
    EXPECT_FALSE(files.getContents("fonts", bytes));
    EXPECT_EQ(bytes, "untouched");
}

TEST_F(FileUtilsTest, CreateDirectoriesMakesMissingParentsAndReportsFailure) {
    writePlain(temp.file("plain"), "file");

    EXPECT_TRUE(engine::FileUtils::createDirectories(temp.file("a/b/c")));
    EXPECT_TRUE(fs::is_directory(temp.file("a/b/c")));
    // A directory that already exists counts as success, with or without the closing slash.
    EXPECT_TRUE(engine::FileUtils::createDirectories(temp.file("a/b/c/")));
    // A regular file blocks creation both as a parent and as the target itself.
    EXPECT_FALSE(engine::FileUtils::createDirectories(temp.file("plain/sub")));
    EXPECT_FALSE(engine::FileUtils::createDirectories(temp.file("plain")));
    EXPECT_FALSE(engine::FileUtils::createDirectories(""));
}

} // namespace
