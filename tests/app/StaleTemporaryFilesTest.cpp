// What counts as a leftover temporary file of a killed program, and what is never removed.
#include "app/StaleTemporaryFiles.h"

#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lays out a folder with leftovers and look-alikes, runs StaleTemporaryFiles::removeFrom on it,
// and checks both the count it returns and what is still on disk. exists uses lstat, so a symbolic
// link would count as present even if its target were gone.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// The temporary stream closes within the statement, so the file is complete before any removal
// runs.
void writePlain(const std::string& path) {
    std::ofstream(path, std::ios::binary) << "half a file";
}

TEST(StaleTemporaryFilesTest, RemovesOnlyRegularLeftoversOfOtherProcessesInTheFolderItself) {
    testsupport::TempDirectory data;
    const std::string ownPid = std::to_string(::getpid());
    struct Name {
        std::string name;
        bool removed;
    };
    // A leftover is a known data file's name, two numbers and .tmp, the first number being a
    // process id. The rows marked false each break one part: data.sav.12.tmp has one number,
    // notes.12.0.tmp an unknown name.
    const Name regularFiles[] = {
        {"data.sav.12.0.tmp", true},
        {"settings.json.damaged.7.3.tmp", true},
        {"leaderboard.json.1.99.tmp", true},
        // A write of this very process may be under way.
        {"data.sav." + ownPid + ".0.tmp", false},
        {"data.sav", false},
        {"data.sav.tmp", false},
        {"data.sav.12.tmp", false},
        {"data.sav.x.0.tmp", false},
        {"data.sav.12.0.tmp~", false},
        {"analytics.jsonl.12.0.tmp", false},
        {"notes.12.0.tmp", false},
    };
    for (const Name& file : regularFiles) {
        writePlain(data.file(file.name));
    }
    // The name fits the pattern, so only being a folder saves it.
    ASSERT_EQ(::mkdir(data.file("settings.json.5.5.tmp").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(data.file("replays").c_str(), 0755), 0);
    writePlain(data.file("replays/data.sav.12.0.tmp"));

    // Three, for the rows marked true.
    EXPECT_EQ(StaleTemporaryFiles::removeFrom(data.path(), StaleTemporaryFiles::knownDataFiles()),
              3);
    for (const Name& file : regularFiles) {
        EXPECT_EQ(exists(data.file(file.name)), !file.removed) << file.name;
    }
    EXPECT_TRUE(exists(data.file("settings.json.5.5.tmp"))) << "a folder was removed";
    EXPECT_TRUE(exists(data.file("replays/data.sav.12.0.tmp"))) << "a subfolder was searched";
}

TEST(StaleTemporaryFilesTest, AFolderThatIsNotThereRemovesNothing) {
    testsupport::TempDirectory data;
    // A missing folder gives 0, like one with nothing to remove.
    EXPECT_EQ(StaleTemporaryFiles::removeFrom(data.file("missing/"),
                                              StaleTemporaryFiles::knownDataFiles()),
              0);
}

} // namespace
