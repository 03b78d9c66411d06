// Rendered frames of the real game with SDL's software renderer at 640 x 1136, the game resumed
// from a nearly full board: a piece dropped so that a merge cascade runs, the frame frozen in
// the middle of it (no more ticks) and drawn again and again; and, once that turn is over, the
// pause popup opened over the board (the game opens no popup while a turn runs). Beside each,
// the same frame with the renderer's fast paths off (every command through SDL's geometry), and
// the frame's pixel floor (its pixel counts through plain vectorised loops).
#include "app/ScriptGameView.h"
#include "app/ScriptStep.h"
#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/TextureCache.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/FuseCellApplication.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "platform/ServiceConfig.h"
#include "popups/PopupManager.h"
#include "state/BlockDataManager.h"
#include "state/SaveFile.h"
#include "state/SavedGame.h"
#include "support/FramePixelFloor.h"
#include "views/UIBoard.h"
#include "views/UIWaitingCardArea.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinger = engine::EventDispatcher::kMouseTouchId;

// Rows top first; '.' is empty. A 2 dropped on the bottom row's gap merges with the two 2s
// beside it, the new 3 with the 3s above, the new 4 with the 4s to its right: three passes.
const std::vector<std::string> kRows = {"145614", "361236", "514521", "236163", "4.3354", "22.445"};

Block blockOf(char symbol) {
    if (symbol >= '1' && symbol <= '6') {
        return {eBlockTypeNormal, static_cast<EBlockNum>(symbol - '0')};
    }
    return Block();
}

Group pieceOf(const std::string& slots) {
    Group piece;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        piece.setBlockAt(blockOf(slots[i]), static_cast<int>(i));
    }
    piece.init(piece);
    return piece;
}

SavedGame cascadeGame() {
    SavedGame game;
    for (int r = 0; r < Board::kSide; ++r) {
        const std::string& row = kRows[static_cast<std::size_t>(Board::kSide - 1 - r)];
        for (int c = 0; c < Board::kSide; ++c) {
            game.board.addBlockAt(c, r, blockOf(row[static_cast<std::size_t>(c)]));
        }
    }
    game.waitingQueueArea.setGroup(0, pieceOf("2"));
    game.waitingQueueArea.setGroup(1, pieceOf("34"));
    game.waitingQueueArea.setGroup(2, pieceOf("56"));
    game.freeBlockCount = game.board.getFreeBlockCount();
    game.currScore = 12345;
    game.hiScore = 23456;
    return game;
}

// The whole game on an offscreen target, as the program starts it headless.
class GameFrame {
public:
    enum class Stage { eCascade, ePauseAfterTurn };

    explicit GameFrame(Stage stage) {
        engine::Log::setSink([](const std::string&) {});
        prepareData();
        engine::Director::shared().setViewFactory([this](const std::string&) {
            if (!m_platform.openOffscreen(640, 1136)) {
                return false;
            }
            engine::TextureCache::shared().setLoader(
                std::make_unique<engine::SdlTextureLoader>(m_platform.sdlRenderer()));
            return true;
        });
        engine::AudioEngine::setBackend(std::make_unique<engine::SilentAudioBackend>());
        host::HostOptions options;
        options.dataDirectory = m_data;
        options.output = [](const std::string&) {};
        m_host.install(options);
        FuseCellApplication::nativeEntryHook();
        m_host.reportInternetAtStart();
        FuseCellApplication* application = FuseCellApplication::instance();
        application->setRandomSeedOverride(1u);
        application->applicationDidFinishLaunching();
        run(30);
        m_ready = engine::Director::shared().hasView() && reachCascade() &&
                  (stage == Stage::eCascade || reachPauseAfterTurn());
    }

    ~GameFrame() {
        engine::Director::shared().reset();
        engine::LoadedResources::release();
        engine::AudioEngine::setBackend(nullptr);
        m_host.uninstall();
        FuseCellApplication::destroyInstance();
        engine::SettingsStore::shared().close();
        engine::Log::setSink(nullptr);
        std::error_code error;
        std::filesystem::remove_all(m_data, error);
    }

    bool ready() const { return m_ready; }
    engine::SdlRenderer& renderer() { return m_platform.renderer(); }

private:
    void prepareData() {
        m_data = (std::filesystem::temp_directory_path() / "fusecell-game-frame-bench/").string();
        std::error_code error;
        std::filesystem::remove_all(m_data, error);
        std::filesystem::create_directories(m_data, error);
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setWritablePath(m_data);
        files.setResourceRoot(FUSECELL_SOURCE_DIR);
        ServiceConfig::shared().loadFromFile(files.fullPathForFilename("res/services.json"));
        engine::SettingsStore& settings = engine::SettingsStore::shared();
        settings.open(m_data + engine::SettingsStore::kFileName);
        settings.setBool(GameManager::kTutorialSettingKey, true);
        settings.setBool(GameManager::kAdsTutorialSettingKey, true);
        SaveFile::write(BlockDataManager::saveFilePath(), cascadeGame());
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_host.update(kFrame);
            engine::Director::shared().tick(kFrame);
        }
    }

    // Drops the single 2 on the gap of the bottom row and lets two merge passes start.
    bool reachCascade() {
        GameLayer* game = GameScene::runningGameLayer();
        if (game == nullptr || game->getWaitingArea() == nullptr || game->getBoard() == nullptr) {
            return false;
        }
        const engine::Vec2 hold =
            game->getWaitingArea()->convertToWorldSpace(UIWaitingCardArea::holdPosition(0));
        const engine::Vec2 cell =
            game->getBoard()->convertToWorldSpace(UIBoard::getPositionByColRow(2, 0));
        input().dispatchTouchBegan(kFinger, hold);
        run(1);
        for (int i = 1; i <= 10; ++i) {
            input().dispatchTouchMoved(kFinger,
                                       hold + (cell - hold) * (static_cast<float>(i) / 10));
            run(1);
        }
        // The lifted piece grows to its drag size before it is brought over the cell.
        run(33);
        engine::Vec2 drop = cell;
        if (!game->fingerForDrop(2, 0, cell, drop)) {
            return false;
        }
        input().dispatchTouchMoved(kFinger, drop);
        run(1);
        input().dispatchTouchEnded(kFinger, drop);
        run(40);
        return game->isTurnRunning();
    }

    // Lets the turn end, then presses the pause button and lets the popup finish opening.
    bool reachPauseAfterTurn() {
        GameLayer* game = GameScene::runningGameLayer();
        for (int i = 0; i < 600 && game->isTurnRunning(); ++i) {
            run(1);
        }
        run(30);
        ScriptPoint button;
        button.kind = ScriptPoint::Kind::eNode;
        button.name = "BtnPause";
        engine::Vec2 pause;
        std::string error;
        if (!ScriptGameView::pointOf(button, pause, error)) {
            return false;
        }
        input().dispatchTouchBegan(kFinger, pause);
        run(1);
        input().dispatchTouchEnded(kFinger, pause);
        run(31);
        return PopupManager::getInstance()->getTheLastPopupType() == ePopupPause;
    }

    static engine::EventDispatcher& input() {
        return engine::Director::shared().getEventDispatcher();
    }

    std::string m_data;
    engine::SdlPlatform m_platform;
    host::DesktopHost m_host;
    bool m_ready = false;
};

void drawFrozenFrame(benchmark::State& state, GameFrame::Stage stage, bool fastPaths) {
    GameFrame frame(stage);
    if (!frame.ready()) {
        state.SkipWithError("the game did not reach the frame to draw");
        return;
    }
    engine::SdlRenderer& renderer = frame.renderer();
    renderer.setFastPaths(fastPaths);
    for (auto _ : state) {
        engine::Director::shared().drawScene(renderer);
    }
    state.counters["copies"] = renderer.copiedQuads();
    state.counters["cached"] = renderer.cachedQuads();
    state.counters["geometry"] = renderer.geometryBatches();
}

void drawFloor(benchmark::State& state, GameFrame::Stage stage) {
    GameFrame frame(stage);
    if (!frame.ready()) {
        state.SkipWithError("the game did not reach the frame to draw");
        return;
    }
    bench::measureCurrentFrameFloor(state);
}

void BM_GameFrameMidCascade(benchmark::State& state) {
    drawFrozenFrame(state, GameFrame::Stage::eCascade, true);
}

void BM_GameFrameMidCascadeGeometryOnly(benchmark::State& state) {
    drawFrozenFrame(state, GameFrame::Stage::eCascade, false);
}

void BM_GameFramePauseOverBoard(benchmark::State& state) {
    drawFrozenFrame(state, GameFrame::Stage::ePauseAfterTurn, true);
}

void BM_GameFramePauseOverBoardGeometryOnly(benchmark::State& state) {
    drawFrozenFrame(state, GameFrame::Stage::ePauseAfterTurn, false);
}

void BM_GameFrameMidCascadeFloor(benchmark::State& state) {
    drawFloor(state, GameFrame::Stage::eCascade);
}

void BM_GameFramePauseOverBoardFloor(benchmark::State& state) {
    drawFloor(state, GameFrame::Stage::ePauseAfterTurn);
}

} // namespace

BENCHMARK(BM_GameFrameMidCascade)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFrameMidCascadeGeometryOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFramePauseOverBoard)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFramePauseOverBoardGeometryOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFrameMidCascadeFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_GameFramePauseOverBoardFloor)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
