// A save file the game refuses is kept aside before anything can replace it, by rename inside
// the data folder and said once; and what the save file shows about the tutorial.
#include "engine/services/DamagedFile.h"
#include "engine/services/SettingsStore.h"
#include "state/BlockDataManager.h"
#include "state/SaveFile.h"
#include "support/DataFileTest.h"
#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DamagedSaveTest : public testsupport::DataFileTest {
protected:
    std::string savePath() const { return dataDir() + SaveFile::kFileName; }
    std::string keptPath() const { return engine::DamagedFile::pathFor(savePath()); }

    // A normal game, as the game layer starts one past the tutorial.
    void startGame(BlockDataManager& manager) const {
        manager.setRandomType(eRandomLomir);
        manager.init();
    }

    static SavedGame gameInProgress() {
        SavedGame game;
        game.currScore = 225;
        game.hiScore = 1264;
        return game;
    }
};

TEST_F(DamagedSaveTest, ARefusedFileReplacesAnOlderCopyAndTheNewGameSavesBesideIt) {
    write(keptPath(), "an older damaged save");
    const std::string refused = SaveFile::encode(gameInProgress()) + "x";
    write(savePath(), refused);

    BlockDataManager manager;
    startGame(manager);
    EXPECT_EQ(manager.getCurrScore(), 0);
    manager.addScore(40);
    manager.backup();

    EXPECT_EQ(read(keptPath()), refused);
    SavedGame saved;
    ASSERT_EQ(SaveFile::read(savePath(), saved), SaveFile::ReadResult::eOk);
    EXPECT_EQ(saved.currScore, 40);
    EXPECT_EQ(notices, std::vector<std::string>{"could not read the saved game " + savePath() +
                                                " (it is 512 bytes, not 511); kept it as " +
                                                keptPath() + "; starting a new game"});
}

// Only names inside the data folder change: a link there is moved or replaced as a link, and
// the file it points to outside stays exactly as it was.
TEST_F(DamagedSaveTest, LinksOutOfTheDataFolderAreNeverWrittenThrough) {
    testsupport::TempDirectory outside;
    const std::string target = outside.file("elsewhere");
    const std::string targetBytes = "not a save, and not the game's to touch";
    struct Case {
        const char* what;
        bool saveIsLink;
    };
    for (const Case c : {Case{"data.sav.damaged links out", false},
                         Case{"data.sav links out to a refused file", true}}) {
        SCOPED_TRACE(c.what);
        fs::remove(savePath());
        fs::remove(keptPath());
        write(target, targetBytes);
        if (c.saveIsLink) {
            fs::create_symlink(target, savePath());
        } else {
            write(savePath(), "too short");
            fs::create_symlink(target, keptPath());
        }

        BlockDataManager manager;
        startGame(manager);
        manager.backup();

        EXPECT_EQ(read(target), targetBytes);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(savePath())));
        if (c.saveIsLink) {
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(keptPath())));
        } else {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(keptPath())));
            EXPECT_EQ(read(keptPath()), "too short");
        }
    }
}

// A directory cannot be moved aside or replaced; every new game finds it again, and the player
// reads about it once.
TEST_F(DamagedSaveTest, AFileLeftInPlaceIsSaidOnceHoweverManyGamesStart) {
    ASSERT_TRUE(
        testsupport::SpecialFile::make(testsupport::SpecialFile::Kind::eDirectory, savePath()));
    for (int game = 0; game < 3; ++game) {
        BlockDataManager manager;
        startGame(manager);
        manager.backup();
    }
    EXPECT_EQ(notices, std::vector<std::string>{"could not read the saved game " + savePath() +
                                                " (not a regular file (a directory)); left it "
                                                "in place; starting a new game"});
    EXPECT_FALSE(fs::exists(keptPath()));
}

TEST_F(DamagedSaveTest, AMissingFileIsNoDamage) {
    BlockDataManager manager;
    startGame(manager);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(fs::exists(fs::symlink_status(keptPath())));
}

// Only a game played past the tutorial leaves a game in progress or a best above 0; the
// tutorial's own checkpoints are finished games with no best.
TEST_F(DamagedSaveTest, TheSaveFileAndTheBestTellWhetherTheTutorialWasPlayed) {
    SavedGame finishedNoBest;
    finishedNoBest.isGameOver = true;
    finishedNoBest.currScore = 109;
    SavedGame finishedWithBest = finishedNoBest;
    finishedWithBest.hiScore = 1264;
    SavedGame freshGame;
    struct Case {
        const char* what;
        std::string save; // empty: no file
        int settingsBest;
        bool played;
    };
    const Case cases[] = {
        {"nothing saved", "", 0, false},
        {"a game in progress", SaveFile::encode(gameInProgress()), 0, true},
        {"a new game before its first score", SaveFile::encode(freshGame), 0, true},
        {"the tutorial's last checkpoint", SaveFile::encode(finishedNoBest), 0, false},
        {"a finished game with a best", SaveFile::encode(finishedWithBest), 0, true},
        {"only the settings' best", "", 700, true},
        {"a refused save", "refused", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(savePath());
        fs::remove(keptPath());
        if (!c.save.empty()) {
            write(savePath(), c.save);
        }
        engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, c.settingsBest);

        EXPECT_EQ(BlockDataManager::hasPlayedPastTutorial(), c.played);
        if (c.save == "refused") {
            // Set aside at once: a tutorial started now saves where it was.
            EXPECT_EQ(read(keptPath()), "refused");
            EXPECT_FALSE(fs::exists(savePath()));
        }
    }
}

} // namespace
