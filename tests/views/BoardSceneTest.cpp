// The board tests' shared scene: board and effect node, recorded callbacks, string boards.
#include "BoardSceneTest.h"

#include "effects/UIEffect.h"
#include "engine/scene/Scene.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"

#include <cmath>

namespace boardtest {

namespace {

// Effects are drawn over the board, and dragged pieces over both.
constexpr int kEffectZOrder = 10;
constexpr int kDragZOrder = 20;

} // namespace

const engine::Vec2 BoardSceneTest::kBoardOrigin(320.0f, 560.0f);

// The effect node has to exist before useBoard(), which hands it to the board.
void BoardSceneTest::SetUp() {
    SceneHarness::SetUp();
    effects = UIEffect::create();
    ASSERT_NE(effects, nullptr);
    effects->setPosition(kBoardOrigin);
    scene->addChild(effects, kEffectZOrder);
    useBoard(emptyRows());
}

void BoardSceneTest::TearDown() {
    board = nullptr;
    effects = nullptr;
    SceneHarness::TearDown();
}

// A test may call this again: the old board leaves the scene first, while the effect node and
// everything recorded so far stay.
void BoardSceneTest::useBoard(const std::vector<std::string>& rows) {
    if (board != nullptr) {
        board->removeFromParent();
    }
    board = UIBoard::create(boardOf(rows));
    ASSERT_NE(board, nullptr);
    board->setPosition(kBoardOrigin);
    scene->addChild(board);
    board->setEffectNode(effects);
    // Builds a callback that records its name and argument, such as "onMergeNewNumber 3". The name
    // is kept as a bare pointer, which suits the string literals passed below.
    auto named = [this](const char* name) {
        return [this, name](int n) { record(std::string(name) + " " + std::to_string(n)); };
    };
    board->setOnMergeNewNumber(named("onMergeNewNumber"));
    board->setOnCollectBlocks(named("onCollectBlocks"));
    board->setOnClearBlocks(named("onClearBlocks"));
    board->setOnMergeCompleted(recorder("onMergeCompleted"));
    board->setOnMergeStart(recorder("onMergeStart"));
    board->setOnComboCount([this](int combo, const engine::Vec2& position) {
        // Kept beside the event because the recorded text holds only the count; positions are in
        // the order the callbacks came.
        comboPositions.push_back(position);
        record("onComboCount " + std::to_string(combo));
    });
    board->setOnMake7([this](const engine::Vec2& position) {
        make7Positions.push_back(position);
        record("onMake7");
    });
}

UIGroup* BoardSceneTest::addPiece(const Group& group) {
    UIGroup* piece = UIGroup::create(group);
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function with a result. The
    // caller gets null and must check it.
    EXPECT_NE(piece, nullptr);
    if (piece != nullptr) {
        scene->addChild(piece, kDragZOrder);
    }
    return piece;
}

void BoardSceneTest::holdOver(UIGroup* piece, int c, int r, float dx, float dy) {
    const float pitch = UIBoard::getCellPitch();
    // The shift is added in board space, before the conversion: dx = 0.5 moves the target half a
    // pitch to the right of the cell's centre.
    const engine::Vec2 target = board->convertToWorldSpace(UIBoard::getPositionByColRow(c, r) +
                                                           engine::Vec2(dx, dy) * pitch);
    // The piece's parent is the scene, whose space is the world's.
    piece->setPosition(piece->getPosition() + target - piece->getWorldOriginalPositionById(0));
}

// On false the piece stays where holdOver() put it and the board has not been asked to collect it.
bool BoardSceneTest::drop(UIGroup* piece, int c, int r) {
    holdOver(piece, c, r);
    if (!board->canCollectGroup(piece)) {
        return false;
    }
    board->collectGroup(piece, true);
    return true;
}

// Rounds each delay up to whole ticks before adding, as each timer starts on the tick that ended
// the one before. Two delays of 0.12 s take 8 ticks each, 16 in all, while their sum of 0.24 s
// would give 15.
double BoardSceneTest::afterChain(const std::vector<double>& delays) const {
    double time = now();
    for (double delay : delays) {
        // Durations are floats; the engine allows a hair of slack when it compares.
        time += std::ceil(delay / kStep - 1e-3) * kStep;
    }
    return time;
}

// Quiet means that no new event was recorded. Each tick that adds one restarts the two seconds:
// with a last event 1.5 s after the start, it returns at about 3.5 s. With no event at all it
// still runs two seconds.
void BoardSceneTest::settle() {
    const double end = now() + 20.0;
    std::size_t seen = events().size();
    double quietSince = now();
    while (now() < end && now() - quietSince < 2.0) {
        step();
        if (events().size() != seen) {
            seen = events().size();
            quietSince = now();
        }
    }
}

std::vector<std::string> BoardSceneTest::boardRows() const {
    return rowsOf(board->getBoardData());
}

} // namespace boardtest
