// The move search that follows every turn: UIBoard::checkPossibleMoves over the three offered
// pieces (a single, a flat domino, a triple) on a board filled to a given percentage, with its
// side effects (hint removal, dimming, the lock's coin flip and video check). Beside it, the
// same counts as a plain loop over precomputed bit masks (the floor), and as a straight walk
// through the piece views, placement by placement (what the masks replace).
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaValue.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "model/Board.h"
#include "model/Group.h"
#include "platform/AdmobHelper.h"
#include "platform/UnityAdsJNINatives.h"
#include "views/PieceFootprint.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCells = Board::kCellCount;

Group groupOf(const std::vector<int>& numbers) {
    Group group;
    for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
        group.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(numbers[i])), i);
    }
    group.init(group);
    return group;
}

// The same board for every run of one fullness: that many cells, picked and numbered by a
// fixed seed.
Board boardFilledTo(int percent) {
    std::array<int, kCells> order{};
    std::iota(order.begin(), order.end(), 0);
    std::mt19937 random(1224u);
    std::shuffle(order.begin(), order.end(), random);
    std::uniform_int_distribution<int> number(1, 6);
    const int filled = (kCells * percent + 50) / 100;
    Board board;
    for (int i = 0; i < filled; ++i) {
        const int cell = order[static_cast<std::size_t>(i)];
        board.addBlockAt(cell / Board::kSide, cell % Board::kSide,
                         Block(eBlockTypeNormal, static_cast<EBlockNum>(number(random))));
    }
    return board;
}

// The game's scene with a board and the three offered pieces; no video is ready, as when the
// desktop host answers.
class MoveSearchScene {
public:
    explicit MoveSearchScene(int percent) {
        engine::Log::setSink([](const std::string&) {});
        engine::FileUtils& files = engine::FileUtils::shared();
        files.setResourceRoot(FUSECELL_SOURCE_DIR);
        files.addSearchPath("res");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/block.plist");
        answerNoVideo();
        engine::Director& director = engine::Director::shared();
        director.reset();
        engine::Scene* scene = engine::Scene::create();
        director.runWithScene(scene);
        board = UIBoard::create(boardFilledTo(percent));
        scene->addChild(board);
        for (const std::vector<int>& numbers : {std::vector<int>{1}, {2, 3}, {4, 5, 6}}) {
            UIGroup* piece = UIGroup::create(groupOf(numbers));
            scene->addChild(piece);
            pieces.push_back(piece);
        }
        director.tick(0.0f);
    }

    ~MoveSearchScene() {
        engine::Director::shared().reset();
        engine::JavaBridge::shared().clear();
        engine::Log::setSink(nullptr);
    }

    MoveSearchScene(const MoveSearchScene&) = delete;
    MoveSearchScene& operator=(const MoveSearchScene&) = delete;

    UIBoard* board = nullptr;
    std::vector<UIGroup*> pieces;

private:
    static void answerNoVideo() {
        engine::JavaBridge& bridge = engine::JavaBridge::shared();
        const auto no = [](const std::vector<engine::JavaValue>&) {
            return engine::JavaValue::ofBool(false);
        };
        bridge.registerStaticMethod(AdmobHelper::kJavaClassPath, "IsRewardLoaded", "()Z", no);
        bridge.registerStaticMethod(UnityAdsJNINatives::kJavaClassPath, "UnityAdsIsReady",
                                    "(Ljava/lang/String;)Z", no);
    }
};

int sameCellRotations(int blockCount) {
    return blockCount == 2 ? 2 : (blockCount == 3 ? 1 : 4);
}

void reportBoard(benchmark::State& state, const MoveSearchScene& scene) {
    int placements = 0;
    for (UIGroup* piece : scene.pieces) {
        placements += scene.board->checkPossibleMove(piece);
    }
    state.counters["free_cells"] = scene.board->getFreeBlockCount();
    state.counters["placements"] = placements;
}

void CheckPossibleMoves(benchmark::State& state) {
    MoveSearchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.board->checkPossibleMoves(scene.pieces));
    }
    reportBoard(state, scene);
}

// The floor: the footprints and the board mask made once, then only the counting.
void CheckPossibleMovesFloor(benchmark::State& state) {
    MoveSearchScene scene(static_cast<int>(state.range(0)));
    std::vector<PieceFootprint> footprints;
    std::vector<int> divisors;
    for (const UIGroup* piece : scene.pieces) {
        footprints.push_back(PieceFootprint::of(*piece));
        divisors.push_back(sameCellRotations(piece->getBlockCount()));
    }
    const uint64_t occupied = PieceFootprint::occupiedCells(scene.board->getBoardData());
    for (auto _ : state) {
        int total = 0;
        for (std::size_t i = 0; i < footprints.size(); ++i) {
            total += footprints[i].countPlacements(occupied) / divisors[i];
        }
        benchmark::DoNotOptimize(total);
    }
    reportBoard(state, scene);
}

// Every anchor, rotation index and matrix index asked of the piece views in turn.
int walkPlacements(const Board& board, const UIGroup& piece) {
    const EGroupType type = piece.getGroupData().getGroupType();
    int count = 0;
    for (int a = 0; a < Board::kSide; ++a) {
        for (int b = 0; b < Board::kSide; ++b) {
            for (int k = 0; k < 4; ++k) {
                const std::vector<int> matrix = piece.searchGroupMatrixWithAngle(-k);
                const int width = static_cast<int>(Group::calculateSize(k, type).first);
                bool fits = true;
                for (int m = 0; m < static_cast<int>(matrix.size()) && fits; ++m) {
                    if (matrix[static_cast<std::size_t>(m)] < 0) {
                        continue;
                    }
                    const int x = a + Group::getColIdOf(m, width);
                    const int y = b + Group::getRowIdOf(m, width);
                    const UIBlock* view = piece.getBlockByIdAndRotation(m, -k);
                    fits = board.isEmptyAt(x, y) || (Board::isValidPos(x, y) &&
                                                     view->getBlockInfo().type == eBlockTypeGolden);
                }
                count += fits ? 1 : 0;
            }
        }
    }
    return count;
}

void CheckPossibleMovesWalk(benchmark::State& state) {
    MoveSearchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const Board board = scene.board->getBoardData();
        int total = 0;
        for (const UIGroup* piece : scene.pieces) {
            total += walkPlacements(board, *piece) / sameCellRotations(piece->getBlockCount());
        }
        benchmark::DoNotOptimize(total);
    }
    reportBoard(state, scene);
}

} // namespace

BENCHMARK(CheckPossibleMoves)->Arg(50)->Arg(90)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(CheckPossibleMovesFloor)->Arg(50)->Arg(90)->Arg(100)->Unit(benchmark::kNanosecond);
BENCHMARK(CheckPossibleMovesWalk)->Arg(50)->Arg(90)->Arg(100)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
