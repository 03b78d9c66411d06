// ScenePictures: the board, piece and effect views animated on the game screen, shot at a
// chosen moment of each animation.
#include "ScenePictures.h"

#include "PreviewTarget.h"
#include "effects/UIEffect.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutLoader.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <utility>
#include <vector>

namespace preview {

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 1136;

// One character per cell, the top row first: '.' empty, '1'..'6' numbers, 'M', 'L' (line),
// 'G' (golden).
Block blockOf(char cell) {
    switch (cell) {
    case 'M':
        return Block(eBlockTypeNormal, eBlockNumM);
    case 'L':
        return Block(eBlockTypeLine, eBlockNumLine);
    case 'G':
        return Block(eBlockTypeGolden, eBlockNumGolden);
    default:
        if (cell >= '1' && cell <= '6') {
            return Block(eBlockTypeNormal, static_cast<EBlockNum>(cell - '0'));
        }
        return Block();
    }
}

Board boardOf(const std::string& rows) {
    Board board;
    for (int row = 0; row < Board::kSide; ++row) {
        for (int column = 0; column < Board::kSide; ++column) {
            const std::size_t at = static_cast<std::size_t>((Board::kSide - 1 - row) * 7 + column);
            if (at < rows.size()) {
                board.addBlockAt(column, row, blockOf(rows[at]));
            }
        }
    }
    return board;
}

Group pieceOf(const std::vector<Block>& blocks) {
    Group group;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        group.setBlockAt(blocks[i], static_cast<int>(i));
    }
    Group sized;
    sized = group;
    return sized;
}

// The checkerboard under the grid, as the game screen draws it.
void addCheckerboard(engine::Node* middle) {
    for (int column = 0; column < Board::kSide; ++column) {
        for (int row = 0; row < Board::kSide; ++row) {
            engine::Sprite* cell = engine::Sprite::createWithSpriteFrameName(
                (column + row) % 2 == 0 ? "board1.png" : "board 2.png");
            if (cell == nullptr) {
                continue;
            }
            cell->setScale(UIBlock::getBlockSize().width / cell->getContentSize().width);
            cell->setPosition(UIBoard::getPositionByColRow(column, row));
            middle->addChild(cell);
        }
    }
}

// Three pieces waiting in the holds under the board.
WaitingQueueArea sampleQueue() {
    WaitingQueueArea queue;
    queue.setGroup(0, pieceOf({Block(eBlockTypeNormal, eBlockNum4)}));
    queue.setGroup(
        1, pieceOf({Block(eBlockTypeNormal, eBlockNum1), Block(eBlockTypeNormal, eBlockNum5)}));
    queue.setGroup(
        2, pieceOf({Block(eBlockTypeNormal, eBlockNum2), Block(eBlockTypeNormal, eBlockNum6),
                    Block(eBlockTypeNormal, eBlockNum3)}));
    return queue;
}

} // namespace

ScenePictures::ScenePictures(std::string outputDirectory)
    : m_outputDirectory(std::move(outputDirectory)) {}

bool ScenePictures::buildStage(engine::Scene* scene, const std::string& boardRows, Stage& stage) {
    stage.screen = engine::LayoutLoader::createNode("MainScene.csb");
    if (stage.screen == nullptr) {
        return false;
    }
    scene->addChild(stage.screen);
    // A player past the tutorial: no tutorial bubble.
    if (engine::Node* bubble =
            engine::LayoutLoader::findNodeByName(stage.screen, "SprBgTutorial")) {
        bubble->setVisible(false);
    }
    engine::Node* plate = engine::LayoutLoader::findNodeByName(stage.screen, "NdoBoard");
    if (engine::Node* middle =
            engine::LayoutLoader::findNodeByName(stage.screen, "NdoBoardMiddle")) {
        addCheckerboard(middle);
    }
    stage.board = UIBoard::create(boardOf(boardRows));
    stage.effect = UIEffect::create();
    if (plate == nullptr || stage.board == nullptr || stage.effect == nullptr) {
        return false;
    }
    plate->addChild(stage.board);
    scene->addChild(stage.effect, 10);
    stage.effect->setPosition(stage.board->convertToWorldSpace(engine::Vec2()));
    stage.board->setEffectNode(stage.effect);
    // The board explodes an M only when someone listens for it, as the game layer always does.
    stage.board->setOnMake7([](const engine::Vec2&) {});
    stage.board->resetZOrder();
    if (engine::Node* holds = engine::LayoutLoader::findNodeByName(stage.screen, "NdoQueue")) {
        if (UIWaitingCardArea* queue = UIWaitingCardArea::create(sampleQueue())) {
            holds->addChild(queue);
            queue->setEffectNode(stage.effect);
        }
    }
    return true;
}

bool ScenePictures::shootMoment(PreviewTarget& target, const std::string& name,
                                const std::string& boardRows, float seconds,
                                const Moment& start) const {
    const std::string path = m_outputDirectory + "/scene-" + name + ".png";
    return target.shoot(
        path,
        [&](engine::Scene* scene) {
            Stage stage;
            return buildStage(scene, boardRows, stage) && start(stage);
        },
        seconds);
}

bool ScenePictures::writeAll() const {
    PreviewTarget target(kScreenWidth, kScreenHeight);
    if (!target.ready()) {
        return false;
    }
    const Block two(eBlockTypeNormal, eBlockNum2);
    const Block three(eBlockTypeNormal, eBlockNum3);
    bool good = true;

    // A 2 lands beside two 2s: they slide together into a 3, which meets two 3s.
    good =
        shootMoment(
            target, "cascade",
            "......\n"
            "......\n"
            "...1..\n"
            "4.3...\n"
            "5.3.6.\n"
            "22.15.",
            0.7f, [&](Stage& stage) { return stage.board->addBlockAt(two, 2, 0, false, true); }) &&
        good;

    // An M among full cells: the flash and the shaking neighbours.
    good = shootMoment(target, "m-explosion",
                       "......\n"
                       "..34..\n"
                       ".5612.\n"
                       ".4.32.\n"
                       ".1243.\n"
                       "......",
                       1.05f,
                       [&](Stage& stage) {
                           return stage.board->addBlockAt(Block(eBlockTypeNormal, eBlockNumM), 2, 2,
                                                          false, true);
                       }) &&
           good;

    // A line block clears its row and column: copies fly out to every block.
    good = shootMoment(target, "line-clear",
                       "..4...\n"
                       "..2...\n"
                       "51.36.\n"
                       "..5...\n"
                       "..1.2.\n"
                       "..3...",
                       0.55f,
                       [&](Stage& stage) {
                           return stage.board->addBlockAt(Block(eBlockTypeLine, eBlockNumLine), 2,
                                                          3, false, true);
                       }) &&
           good;

    // A domino dragged over the board shows where it would land; the hint ghosts pulse where
    // the only placement of a triple is.
    good = shootMoment(target, "tip-and-hint",
                       "123456\n"
                       "6543.1\n"
                       "21..54\n"
                       "45..21\n"
                       "3.....\n"
                       "......",
                       0.7f,
                       [&](Stage& stage) {
                           UIGroup* dragged = UIGroup::create(pieceOf({two, three}));
                           if (dragged == nullptr) {
                               return false;
                           }
                           stage.screen->addChild(dragged, 20);
                           // Held a little above and right of the cells it snaps to.
                           dragged->setPosition(stage.board->convertToWorldSpace(
                               UIBoard::getPositionByColRow(2, 1) +
                               engine::Vec2(UIBoard::getCellPitch() * 0.85f,
                                            UIBoard::getCellPitch() * 0.4f)));
                           stage.board->startShowTip(dragged);
                           UIGroup* hinted = UIGroup::create(pieceOf({three, three, three, two}));
                           if (hinted == nullptr) {
                               return false;
                           }
                           stage.board->showHintGroup(hinted);
                           return true;
                       }) &&
           good;

    // No move left: the board turns gray in a sweep from the bottom-left corner.
    good = shootMoment(target, "gray-out",
                       "123456\n"
                       "654321\n"
                       "214365\n"
                       "452136\n"
                       "361524\n"
                       "5.2463",
                       1.4f,
                       [&](Stage& stage) {
                           stage.board->turnBoardToGray(nullptr);
                           return true;
                       }) &&
           good;

    // The gift opens: the box bursts at the top of the screen and its piece is revealed.
    good = shootMoment(target, "gift-opening", "", 2.0f,
                       [&](Stage& stage) {
                           UIGroup* received = UIGroup::create(pieceOf({three, two}));
                           if (received == nullptr) {
                               return false;
                           }
                           received->setInitScale(0.5f);
                           received->setScale(0.5f);
                           received->setPosition(215.0f, 114.0f);
                           stage.screen->addChild(received, 20);
                           stage.effect->runCreateBonusBlockEffect(
                               40.0f, engine::Vec2(540.0f, 1000.0f), received->getPosition(),
                               received, nullptr);
                           return true;
                       }) &&
           good;

    // A new best score: cup, ribbon and fireworks.
    good = shootMoment(target, "best-score", "", 1.6f,
                       [&](Stage& stage) {
                           stage.effect->runEffectHiScoreGameplay();
                           return true;
                       }) &&
           good;
    return good;
}

} // namespace preview
