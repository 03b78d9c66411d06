// Whether the game is being saved: one line when saving stops, one when it resumes, the note on
// the screen meanwhile and the closing line, over real writes made to fail.
#include "app/SaveNotice.h"

#include "engine/services/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDirectory.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        notice = std::make_unique<SaveNotice>(
            data.path(), [this](const std::string& line) { lines.push_back(line); });
        engine::AtomicFile::setListener(
            [this](const std::string& path, int error) { notice->noteWrite(path, error); });
    }
    void TearDown() override { engine::AtomicFile::setListener(nullptr); }

    bool save(const std::string& name = "data.sav") {
        return engine::AtomicFile::write(data.file(name), std::string(511, 's'));
    }

    std::string stopped(const std::string& reason) const {
        return "the game is not being saved in " + data.path() + ": " + reason +
               "; trying again at each save";
    }
    std::string resumed() const { return "saving again in " + data.path(); }

    testsupport::TempDirectory data;
    std::unique_ptr<SaveNotice> notice;
    std::vector<std::string> lines;
};

// Files larger than a few bytes cannot be written while the limit holds: every save fails the
// way a full disk fails it, and saving comes back when the limit goes.
TEST_F(SaveNoticeTest, ManyFailedSavesAreSaidOnceAndTheSaveThatGoesThroughOnceMore) {
    {
        testsupport::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.active());
        for (int turn = 0; turn < 50; ++turn) {
            EXPECT_FALSE(save());
            EXPECT_FALSE(save("settings.json"));
        }
        EXPECT_FALSE(notice->isSaving());
        EXPECT_EQ(notice->reason(), "File too large");
        EXPECT_EQ(notice->screenText(), "Not saving: file too large");
        EXPECT_EQ(notice->closingLine(),
                  "the last save was not written to " + data.path() + " (File too large)");
    }
    EXPECT_THAT(lines, ElementsAre(stopped("File too large")));
    ASSERT_TRUE(save());
    ASSERT_TRUE(save("settings.json"));
    ASSERT_TRUE(save());
    EXPECT_THAT(lines, ElementsAre(stopped("File too large"), resumed()));
    EXPECT_TRUE(notice->isSaving());
    EXPECT_EQ(notice->screenText(), "");
    EXPECT_EQ(notice->closingLine(), "the last save was written to " + data.path());

    // A second stop is said again: the player may have missed nothing in between.
    {
        testsupport::FileSizeLimit limit(16);
        EXPECT_FALSE(save());
        EXPECT_FALSE(save());
    }
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines.back(), stopped("File too large"));
}

// Saving counts as back only when every file that failed has been written again: the settings
// going through do not make up for the game that was not saved.
TEST_F(SaveNoticeTest, SavingIsBackOnlyWhenEveryFailedFileWasWrittenAgain) {
    notice->noteWrite(data.file("data.sav"), ENOSPC);
    notice->noteWrite(data.file("settings.json"), 0);
    EXPECT_FALSE(notice->isSaving());
    EXPECT_EQ(notice->screenText(), "Not saving: no space left on device");
    notice->noteWrite(data.file("data.sav"), 0);
    EXPECT_TRUE(notice->isSaving());
    EXPECT_THAT(lines, ElementsAre(stopped("No space left on device"), resumed()));
}

TEST_F(SaveNoticeTest, WritesOutsideTheDataFolderDoNotCount) {
    testsupport::TempDirectory elsewhere;
    notice->noteWrite(elsewhere.file("data.sav"), ENOSPC);
    // A folder whose name only begins like the data folder's.
    notice->noteWrite(data.path().substr(0, data.path().size() - 1) + "-other/data.sav", EIO);
    EXPECT_TRUE(notice->isSaving());
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(notice->closingLine(), "nothing needed saving in " + data.path());
}

// Start-up already said the folder takes no data: the failing saves add nothing, the note is
// up from the start, and the first save that goes through says saving is back.
TEST_F(SaveNoticeTest, AFolderFoundUnwritableAtStartIsNotSaidAgainBySaves) {
    notice->startUnsaved("No space left on device");
    EXPECT_EQ(notice->screenText(), "Not saving: no space left on device");
    notice->noteWrite(data.file("data.sav"), ENOSPC);
    notice->noteWrite(data.file("data.sav"), ENOSPC);
    EXPECT_THAT(lines, IsEmpty());
    EXPECT_EQ(notice->closingLine(),
              "the last save was not written to " + data.path() + " (No space left on device)");
    ASSERT_TRUE(save());
    EXPECT_THAT(lines, ElementsAre(resumed()));
    EXPECT_TRUE(notice->isSaving());
}

} // namespace
