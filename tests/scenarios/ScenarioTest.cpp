// Whole games played from scripts (tests/scenarios/scripts/*.script, the format of
// docs/scripts.md) through the same runner as `fusecell --script`, each from a prepared start
// that is also committed as the script's start files (scripts/start/).
#include "app/FunctionScriptWorld.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "common/GameManager.h"
#include "support/GameScreenTest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

using gametest::Cell;
using gametest::fullBoardWith;
using gametest::gameOf;

std::string scriptPath(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path() / "scripts" / (name + ".script"))
        .string();
}

class ScenarioTest : public gametest::GameScreenTest {
protected:
    // Plays the script on the running game; a failed step fails the test with its line.
    void play(const std::string& name) {
        Script script;
        std::string error;
        ASSERT_TRUE(Script::load(scriptPath(name), script, error)) << error;
        FunctionScriptWorld world(
            [this] { step(); },
            [this](const std::string&, std::string&) { return !drawFrame().empty(); });
        ScriptRunner runner(world);
        std::string failure;
        EXPECT_TRUE(runner.run(script, failure)) << name << ".script, " << failure;
    }
};

// Where a script starts.
enum class Start {
    // A first run: the tutorial, no saved game.
    eNewPlayer,
    // Past the tutorial, no saved game.
    eNewGame,
    // A domino that makes a chain of two merges, with a score of 100 and a best of 500.
    eComboTurn,
    // One free cell on a full board and one piece left; no video is ready.
    eOnePieceFromTheEnd,
};

struct Scenario {
    const char* name;
    Start start;
};

class ScenarioTable : public ScenarioTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void prepare(Start start) {
        lay(start);
        // As the application's start-up does before the first scene: the music starts with
        // the game, so a script can follow it through the music switch.
        GameManager::getInstance()->playBackground(GameManager::kMusicTrack);
        startGame();
    }

    // The saved game and settings the script starts from, before the game starts.
    void lay(Start start) {
        switch (start) {
        case Start::eNewPlayer:
            setProgress(false, false);
            break;
        case Start::eNewGame:
            break;
        case Start::eComboTurn: {
            SavedGame game = gameOf({"......", "......", "...3..", "...3..", "22....", "......"},
                                    {"23", "1", ""});
            game.currScore = 100;
            game.hiScore = 500;
            game.creatableNum = 3;
            saveGame(game);
            break;
        }
        case Start::eOnePieceFromTheEnd: {
            setVideoReady(false);
            SavedGame game = gameOf(fullBoardWith({{2, 2, '.'}}), {"", "6", ""});
            game.currScore = 300;
            game.hiScore = 250;
            saveGame(game);
            break;
        }
        }
    }
};

TEST_P(ScenarioTable, PlaysThrough) {
    prepare(GetParam().start);
    play(GetParam().name);
}

// `fusecell --script` starts from the files the script names ("start save FILE"); they must be
// the start this test prepares, or the program would play a different game than the test.
TEST_P(ScenarioTable, StartsFromTheSaveItNames) {
    lay(GetParam().start);
    Script script;
    std::string error;
    ASSERT_TRUE(Script::load(scriptPath(GetParam().name), script, error)) << error;
    std::string named;
    for (const Script::StartFile& startFile : script.startFiles()) {
        if (startFile.gameFile == "data.sav") {
            std::ifstream file(startFile.path, std::ios::binary);
            ASSERT_TRUE(file) << startFile.path;
            named.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
    }
    EXPECT_EQ(named, saveBytes()) << GetParam().name << ".script";
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScenarioTable,
                         ::testing::Values(Scenario{"tutorial", Start::eNewPlayer},
                                           Scenario{"combo-turn", Start::eComboTurn},
                                           Scenario{"pause-settings", Start::eNewGame},
                                           Scenario{"game-over-replay",
                                                    Start::eOnePieceFromTheEnd},
                                           Scenario{"keyboard-tutorial", Start::eNewPlayer},
                                           Scenario{"keyboard-game",
                                                    Start::eOnePieceFromTheEnd}),
                         [](const ::testing::TestParamInfo<Scenario>& paramInfo) {
                             std::string name = paramInfo.param.name;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

} // namespace
