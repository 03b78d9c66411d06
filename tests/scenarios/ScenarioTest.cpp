// Whole games played from scripts (tests/scenarios/scripts/*.script, the format of
// docs/scripts.md) through the same runner as `fusecell --script`, each from a prepared start
// that is also committed as the script's start files (scripts/start/).
#include "KeyboardGameWriter.h"
#include "app/FunctionScriptWorld.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "common/GameManager.h"
#include "engine/services/Random.h"
#include "support/GameScreenTest.h"

#include <cstdint>
#include <cstdlib>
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

// The seed of the keyboard-only whole game; the program plays it with --seed 1.
constexpr std::uint32_t kWholeGameSeed = 1;

class ScenarioTest : public gametest::GameScreenTest {
protected:
    // The game's draws from here on are those of `fusecell --seed SEED`, which seeds both
    // generators so at start-up.
    static void seedAsTheProgram(std::uint32_t seed) {
        std::srand(seed);
        engine::Random::shared().seed(seed);
    }

    FunctionScriptWorld world() {
        return FunctionScriptWorld(
            [this] { step(); },
            [this](const std::string&, std::string&) { return !drawFrame().empty(); });
    }

    // Plays the script on the running game; a failed step fails the test with its line.
    void play(const std::string& name) {
        Script script;
        std::string error;
        ASSERT_TRUE(Script::load(scriptPath(name), script, error)) << error;
        FunctionScriptWorld frames = world();
        ScriptRunner runner(frames);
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
    // The program's --seed the script is played with; 0 for a script whose game draws nothing
    // it checks.
    std::uint32_t seed = 0;
};

class ScenarioTable : public ScenarioTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void prepare(const Scenario& scenario) {
        lay(scenario.start);
        if (scenario.seed != 0) {
            seedAsTheProgram(scenario.seed);
        }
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
    prepare(GetParam());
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
                                           Scenario{"game-over-replay", Start::eOnePieceFromTheEnd},
                                           Scenario{"keyboard-whole-game", Start::eNewPlayer,
                                                    kWholeGameSeed},
                                           Scenario{"keyboard-game", Start::eOnePieceFromTheEnd}),
                         [](const ::testing::TestParamInfo<Scenario>& paramInfo) {
                             std::string name = paramInfo.param.name;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

// The keyboard-only whole game is written by KeyboardGameWriter; the committed script must be
// what it writes today, or a change to the game, the keys or the bot left it behind. With
// FUSECELL_WRITE_SCRIPTS=1 in the environment the test writes the script instead.
TEST_F(ScenarioTest, KeyboardWholeGameIsWhatItsWriterWrites) {
    setProgress(false, false);
    seedAsTheProgram(kWholeGameSeed);
    startGame();
    FunctionScriptWorld frames = world();
    KeyboardGameWriter writer(frames, kWholeGameSeed);
    std::string error;
    ASSERT_TRUE(writer.play(error)) << error;
    const std::string path = scriptPath("keyboard-whole-game");
    const char* rewrite = std::getenv("FUSECELL_WRITE_SCRIPTS");
    if (rewrite != nullptr && std::string(rewrite) == "1") {
        std::ofstream(path, std::ios::binary) << writer.text();
    }
    std::ifstream file(path, std::ios::binary);
    const std::string committed((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
    EXPECT_EQ(committed, writer.text())
        << "regenerate it: FUSECELL_WRITE_SCRIPTS=1 fusecell_scenarios_tests "
           "--gtest_filter=ScenarioTest.KeyboardWholeGameIsWhatItsWriterWrites";
}

} // namespace
