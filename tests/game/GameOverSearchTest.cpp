// The end-of-game answer against a brute force over every piece, orientation and cell, on seeded
// random boards, queues and bonus slots. FUSECELL_GAMEOVER_BOARDS sets the number of boards for
// the long run (tools/check-game-over.sh).
#include "common/GameManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/GameOverCheck.h"
#include "model/BonusBlockArea.h"
#include "model/WaitingQueueArea.h"
#include "support/BoardText.h"
#include "support/LogCapture.h"
#include "support/SceneHarness.h"
#include "views/UIBlock.h"
#include "views/UIBoard.h"
#include "views/UIBonusBlockArea.h"
#include "views/UIGroup.h"
#include "views/UIWaitingCardArea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 6;
constexpr int kDefaultBoards = 2000;
constexpr uint32_t kSeed = 20240611u;

// One drawn position: the board, three offered pieces with their dimmed/locked state, and the
// bonus slot.
struct Offered {
    Group piece;
    bool dimmed = false;
    bool locked = false;
};

struct Position {
    Board board;
    std::vector<Offered> queue;
    // Empty when the slot is.
    Group bonus;
};

int boardCount() {
    const char* text = std::getenv("FUSECELL_GAMEOVER_BOARDS");
    if (text == nullptr) {
        return kDefaultBoards;
    }
    const int count = std::atoi(text);
    return count > 0 ? count : kDefaultBoards;
}

// The generator's shapes: single, domino, diagonal (slots 0 and 2), triple, square, with
// different numbers 1-6 on one piece; some turned golden, as the chance does.
Group randomPiece(std::mt19937& random) {
    std::vector<int> numbers = {1, 2, 3, 4, 5, 6};
    std::shuffle(numbers.begin(), numbers.end(), random);
    const int shape = std::uniform_int_distribution<int>(0, 4)(random);
    const std::vector<std::vector<int>> slots = {{0}, {0, 1}, {0, 2}, {0, 1, 2}, {0, 1, 2, 3}};
    Group group;
    const std::vector<int>& used = slots[static_cast<std::size_t>(shape)];
    for (std::size_t i = 0; i < used.size(); ++i) {
        group.setBlockAt(Block(eBlockTypeNormal, static_cast<EBlockNum>(numbers[i])), used[i]);
    }
    group.rotation = std::uniform_int_distribution<int>(0, 3)(random);
    group.init(group);
    if (std::uniform_int_distribution<int>(0, 5)(random) == 0) {
        return Group::getGoldenGroup(group);
    }
    return group;
}

// The gift's kinds: a single 6, a line block, a golden square.
Group randomBonus(std::mt19937& random) {
    const int kind = std::uniform_int_distribution<int>(0, 2)(random);
    const std::string slots = kind == 0 ? "6" : (kind == 1 ? "L" : "GGGG");
    Group group = testsupport::pieceOf(slots);
    group.isAds = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    return group;
}

// Half the boards with a uniform number of empty cells, 0 to 36, half with at most four, where
// the game is most often over; sometimes an M, line or golden block.
Board randomBoard(std::mt19937& random) {
    std::vector<int> cells(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        cells[static_cast<std::size_t>(i)] = i;
    }
    std::shuffle(cells.begin(), cells.end(), random);
    const int mostEmpty = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? kSide * kSide : 4;
    const int empty = std::uniform_int_distribution<int>(0, mostEmpty)(random);
    std::uniform_int_distribution<int> number(1, 6);
    Board board;
    for (int i = empty; i < kSide * kSide; ++i) {
        const int cell = cells[static_cast<std::size_t>(i)];
        board.addBlockAt(cell / kSide, cell % kSide,
                         Block(eBlockTypeNormal, static_cast<EBlockNum>(number(random))));
    }
    if (empty < kSide * kSide && std::uniform_int_distribution<int>(0, 9)(random) == 0) {
        const char special = "7LG"[std::uniform_int_distribution<int>(0, 2)(random)];
        const int cell = cells[static_cast<std::size_t>(kSide * kSide - 1)];
        board.addBlockAt(cell / kSide, cell % kSide, testsupport::blockOf(special));
    }
    return board;
}

Position randomPosition(uint32_t seed) {
    std::mt19937 random(seed);
    Position position;
    position.board = randomBoard(random);
    for (int i = 0; i < 3; ++i) {
        Offered offered;
        offered.piece = randomPiece(random);
        offered.dimmed = std::uniform_int_distribution<int>(0, 4)(random) == 0;
        offered.locked = offered.dimmed && std::uniform_int_distribution<int>(0, 1)(random) == 0;
        position.queue.push_back(offered);
    }
    if (std::uniform_int_distribution<int>(0, 2)(random) != 0) {
        position.bonus = randomBonus(random);
    }
    return position;
}

// A piece's blocks at one orientation, as cells relative to its lowest, leftmost corner.
struct Shape {
    std::vector<int> dx;
    std::vector<int> dy;
    std::vector<bool> golden;
};

// Read off where the piece view draws its blocks, so nothing of the board's move search is used.
Shape shapeOf(const UIGroup& piece) {
    std::vector<engine::Vec2> positions;
    Shape shape;
    for (int i = 0; i < 4; ++i) {
        const UIBlock* view = piece.getBlock(i);
        if (view != nullptr) {
            positions.push_back(view->getPosition());
            shape.golden.push_back(view->getBlockInfo().type == eBlockTypeGolden);
        }
    }
    float minX = positions.empty() ? 0.0f : positions.front().x;
    float minY = positions.empty() ? 0.0f : positions.front().y;
    float pitch = 0.0f;
    for (const engine::Vec2& p : positions) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        for (const engine::Vec2& q : positions) {
            for (float d : {std::fabs(p.x - q.x), std::fabs(p.y - q.y)}) {
                if (d > 0.5f && (pitch == 0.0f || d < pitch)) {
                    pitch = d;
                }
            }
        }
    }
    for (const engine::Vec2& p : positions) {
        shape.dx.push_back(pitch > 0.0f ? static_cast<int>(std::lround((p.x - minX) / pitch)) : 0);
        shape.dy.push_back(pitch > 0.0f ? static_cast<int>(std::lround((p.y - minY) / pitch)) : 0);
    }
    return shape;
}

bool fitsAt(const Board& board, const Shape& shape, int a, int b) {
    for (std::size_t i = 0; i < shape.dx.size(); ++i) {
        const int x = a + shape.dx[i];
        const int y = b + shape.dy[i];
        if (x >= kSide || y >= kSide) {
            return false;
        }
        if (!board.isEmptyAt(x, y) && !shape.golden[i]) {
            return false;
        }
    }
    return true;
}

// Every orientation the piece view's rotate() reaches, at every anchor on the board.
bool fitsAnywhere(const Board& board, const Group& group) {
    engine::RefPtr<UIGroup> scratch(UIGroup::create(group));
    if (!scratch) {
        return false;
    }
    bool fits = false;
    for (int turn = 0; turn < 4 && !fits; ++turn) {
        const Shape shape = shapeOf(*scratch);
        for (int a = 0; a < kSide && !fits; ++a) {
            for (int b = 0; b < kSide && !fits; ++b) {
                fits = fitsAt(board, shape, a, b);
            }
        }
        scratch->rotate();
    }
    // The badge's endless hop keeps a view that never entered a scene in the action manager;
    // without this every scratch view would stay alive and each tick would walk them all.
    scratch->cleanup();
    return fits;
}

bool holdsSpecialBlock(const Board& board) {
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const EBlockNum num = board(x, y).num;
            if (num == eBlockNumM || num == eBlockNumLine || num == eBlockNumGolden) {
                return true;
            }
        }
    }
    return false;
}

// The rule itself: a special block clears by itself; an offered piece that fits is a move,
// dimmed or locked (the search unlocks a piece that fits); an open bonus piece is a move when it
// is a line block or fits; an empty slot or an unopened gift offers nothing.
bool expectedNoMoveLeft(const Position& position) {
    if (holdsSpecialBlock(position.board)) {
        return false;
    }
    for (const Offered& offered : position.queue) {
        if (fitsAnywhere(position.board, offered.piece)) {
            return false;
        }
    }
    const Group& bonus = position.bonus;
    if (bonus.isEmpty() || bonus.isAds) {
        return true;
    }
    return bonus[0].num != eBlockNumLine && !fitsAnywhere(position.board, bonus);
}

std::string describe(const Position& position, uint32_t seed, bool game, bool expected) {
    std::ostringstream out;
    out << "seed " << seed << ": the game says " << (game ? "over" : "not over")
        << ", the brute force " << (expected ? "over" : "not over") << "\nboard (top row first):\n";
    for (const std::string& row : testsupport::rowsOf(position.board)) {
        out << "  " << row << "\n";
    }
    for (const Offered& offered : position.queue) {
        out << "queue \"" << testsupport::slotsOf(offered.piece) << "\" rotation "
            << offered.piece.rotation << (offered.dimmed ? " dimmed" : "")
            << (offered.locked ? " locked" : "") << "\n";
    }
    out << "bonus \"" << testsupport::slotsOf(position.bonus) << "\""
        << (position.bonus.isAds ? " gift" : "") << "\n";
    return out.str();
}

class GameOverSearchTest : public testsupport::SceneHarness {
protected:
    void SetUp() override {
        SceneHarness::SetUp();
        GameManager::getInstance()->tutorialDone = true;
    }

    // The game's answer over real board, queue and bonus slot views of the position.
    bool gameSaysOver(const Position& position) {
        engine::RefPtr<UIBoard> board(UIBoard::create(position.board));
        WaitingQueueArea offered;
        for (std::size_t i = 0; i < position.queue.size(); ++i) {
            offered.setGroup(static_cast<int>(i), position.queue[i].piece);
        }
        engine::RefPtr<UIWaitingCardArea> queue(UIWaitingCardArea::create(offered));
        BonusBlockArea slot;
        if (!position.bonus.isEmpty()) {
            slot.setBonusGroup(position.bonus);
        }
        engine::RefPtr<UIBonusBlockArea> bonus(UIBonusBlockArea::create(slot));
        EXPECT_TRUE(board && queue && bonus);
        if (!board || !queue || !bonus) {
            return false;
        }
        scene->addChild(board.get());
        scene->addChild(queue.get());
        scene->addChild(bonus.get());
        for (std::size_t i = 0; i < position.queue.size(); ++i) {
            UIGroup* piece = queue->getGroupAt(static_cast<int>(i));
            if (piece != nullptr && position.queue[i].dimmed) {
                piece->setIsTouchable(false);
                piece->setIsAds(position.queue[i].locked);
            }
        }
        const bool over = GameOverCheck::noMoveLeft(*board, *queue, bonus.get());
        board->removeFromParent();
        queue->removeFromParent();
        bonus->removeFromParent();
        return over;
    }
};

TEST_F(GameOverSearchTest, AgreesWithABruteForceOnRandomBoards) {
    const int boards = boardCount();
    testsupport::LogCapture quiet;
    int disagreements = 0;
    int over = 0;
    std::string first;
    for (int i = 0; i < boards; ++i) {
        const uint32_t seed = kSeed + static_cast<uint32_t>(i);
        const Position position = randomPosition(seed);
        const bool expected = expectedNoMoveLeft(position);
        const bool game = gameSaysOver(position);
        over += expected ? 1 : 0;
        if (game != expected) {
            if (disagreements == 0) {
                first = describe(position, seed, game, expected);
            }
            ++disagreements;
        }
        if (i % 50 == 0) {
            quiet.clear();
            clearEvents();
            step();
        }
    }
    std::cout << "game over search: " << boards << " boards, " << over << " over, " << disagreements
              << " disagreements\n";
    EXPECT_EQ(disagreements, 0) << "first disagreement, " << first;
    // Both answers come up often enough for the comparison to mean something.
    EXPECT_GT(over, boards / 20);
    EXPECT_LT(over, boards - boards / 20);
}

} // namespace
