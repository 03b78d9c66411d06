// Board grid access, the merge flood fill and the line, M and play-on area searches.
#include "model/Board.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Neighbour and line directions, in the fixed order left, up, right, down.
constexpr int kDirectionCount = 4;
// Read in step with kDirectionY: index 0 is (-1, 0) and index 3 is (0, -1). Reordering the pairs
// changes the order of merge and line lists, and the merge steps too.
constexpr int kDirectionX[kDirectionCount] = {-1, 0, 1, 0};
constexpr int kDirectionY[kDirectionCount] = {0, 1, 0, -1};

constexpr int kLargestMergingNumber = 6;
constexpr int kWindowSide = 3;
// 6 - 3 = 3, so corners 0..3 keep a whole window on the board.
constexpr int kLastWindowCorner = Board::kSide - kWindowSide;

} // namespace

Board::Board() : blocks() {}

void Board::clear() {
    blocks.fill(Block());
}

// Does no bounds check: (0, 6) would give 6, which is the cell (1, 0). The accessors test
// isValidPos() first for that reason.
int Board::indexOf(int x, int y) {
    return x * kSide + y;
}

Block Board::operator()(int x, int y) const {
    if (!isValidPos(x, y)) {
        return Block();
    }
    return blocks[static_cast<size_t>(indexOf(x, y))];
}

bool Board::isValidPos(int x, int y) {
    return x >= 0 && x < kSide && y >= 0 && y < kSide;
}

bool Board::isValidPos(const MVec2& pos) {
    return isValidPos(pos.x, pos.y);
}

bool Board::isEmptyAt(int x, int y) const {
    // The position test is needed because operator() reads off-board cells as the empty block,
    // which would make them look free.
    return isValidPos(x, y) && (*this)(x, y) == Block();
}

bool Board::isEmptyAt(const MVec2& pos) const {
    return isEmptyAt(pos.x, pos.y);
}

void Board::addBlockAt(int x, int y, const Block& block) {
    // One test refuses both cases, since isEmptyAt() is also false off the board.
    if (!isEmptyAt(x, y)) {
        return;
    }
    blocks[static_cast<size_t>(indexOf(x, y))] = block;
}

void Board::removeBlockAt(int x, int y) {
    if (!isValidPos(x, y)) {
        return;
    }
    blocks[static_cast<size_t>(indexOf(x, y))] = Block();
}

int Board::getFreeBlockCount() const {
    // Compares kind and number, so a cell with a kind but no number counts as occupied.
    return static_cast<int>(std::count(blocks.begin(), blocks.end(), Block()));
}

MVec2 Board::containBlock(EBlockNum num) const {
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (numberAt(x, y) == num) {
                return MVec2(x, y, 0, num, x, y);
            }
        }
    }
    return MVec2();
}

std::vector<MVec2> Board::getBlocksOf(EBlockNum num) const {
    std::vector<MVec2> found;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (numberAt(x, y) == num) {
                found.emplace_back(x, y, 0, num, x, y);
            }
        }
    }
    return found;
}

bool Board::containInList(const std::vector<MVec2>& list, const MVec2& pos) {
    return std::find(list.begin(), list.end(), pos) != list.end();
}

void Board::logMatrix() const {
    engine::Log::print("--- log matrix ---");
    for (int y = kSide - 1; y >= 0; --y) {
        std::string line = "\t";
        for (int x = 0; x < kSide; ++x) {
            const int num = numberAt(x, y);
            line += num == eBlockNumNone ? std::string("\t-") : "\t" + std::to_string(num);
        }
        engine::Log::print("%s", line.c_str());
    }
}

// Works on its own copy of the list. Cells already in it count as visited: they are not entered
// again and come back at the front of the result.
std::vector<MVec2> Board::searchMergeList(std::vector<MVec2> list, MVec2 pos, int num) const {
    collectMergeRegion(list, pos, num);
    return list;
}

void Board::collectMergeRegion(std::vector<MVec2>& list, const MVec2& pos, int num) const {
    // The list doubles as the visited set. A cell can be reached again with another step and
    // parent, so the recursion relies on MVec2's == ignoring those.
    if (containInList(list, pos) || !isValidPos(pos) || isEmptyAt(pos)) {
        return;
    }
    // Checks the number carried in pos, not the one on the board. For neighbours the two agree,
    // but for the start cell the caller must have filled it in.
    if (pos.num < 0 || pos.num > kLargestMergingNumber) {
        return;
    }
    if (numberAt(pos.x, pos.y) != num) {
        return;
    }
    // Added before the neighbours are visited, so that they find it when they look back. Step is
    // not the shortest distance: in a 2 x 2 block of equal numbers started at (0, 0), the walk
    // goes (0, 1), (1, 1), (1, 0), giving the adjacent cell (1, 0) step 3.
    list.push_back(pos);
    for (int d = 0; d < kDirectionCount; ++d) {
        const int nx = pos.x + kDirectionX[d];
        const int ny = pos.y + kDirectionY[d];
        collectMergeRegion(list, MVec2(nx, ny, pos.step + 1, numberAt(nx, ny), pos.x, pos.y), num);
    }
}

MVec2 Board::searchSmallestMergableBlock(std::vector<MVec2> candidates) const {
    std::sort(candidates.begin(), candidates.end(), sortMVec2);
    // Walks from the back, so the smallest number wins only while sortMVec2 puts larger numbers
    // first.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const std::vector<MVec2> region =
            searchMergeList(std::vector<MVec2>(), MVec2(it->x, it->y, 0, it->num), it->num);
        // The region includes the candidate itself, so two matching cells connected to it are
        // enough.
        if (region.size() >= 3) {
            return *it;
        }
    }
    return MVec2();
}

std::vector<MVec2> Board::searchLinesList(const MVec2& pos) const {
    std::vector<MVec2> line;
    if (!isValidPos(pos) || isEmptyAt(pos) || pos.num == eBlockNumNone) {
        return line;
    }
    line.push_back(pos);
    // Distance is the outer loop to get nearest cells first, and 5 reaches from one edge to the
    // other. From (1, 4) at distance 2, left and up fall off the board, leaving (3, 4) and (1, 2).
    for (int distance = 1; distance < kSide; ++distance) {
        for (int d = 0; d < kDirectionCount; ++d) {
            // The entry carries eBlockNumNone even though the cell is occupied; its real number
            // has to be read from the board.
            const MVec2 cell(pos.x + distance * kDirectionX[d], pos.y + distance * kDirectionY[d],
                             distance, eBlockNumNone, pos.x, pos.y);
            if (isValidPos(cell) && !isEmptyAt(cell) && !containInList(line, cell)) {
                line.push_back(cell);
            }
        }
    }
    return line;
}

std::vector<MVec2> Board::searchMList(const MVec2& pos) const {
    std::vector<MVec2> area;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const int dx = std::abs(x - pos.x);
            const int dy = std::abs(y - pos.y);
            // Scanning only real cells does the clipping. An M at (0, 0) leaves itself out and
            // gives (0, 1) and (1, 0) with step 1, then (1, 1) with step 2.
            if (dx <= 1 && dy <= 1 && numberAt(x, y) != eBlockNumM) {
                area.emplace_back(x, y, dx + dy);
            }
        }
    }
    return area;
}

std::vector<MVec2> Board::search3x3List(const MVec2& corner) const {
    std::vector<MVec2> occupied;
    for (int x = corner.x; x < corner.x + kWindowSide; ++x) {
        for (int y = corner.y; y < corner.y + kWindowSide; ++y) {
            // Off-board cells read as eBlockNumNone, so a window hanging over the edge just yields
            // fewer cells.
            if (numberAt(x, y) != eBlockNumNone) {
                occupied.emplace_back(x, y);
            }
        }
    }
    return occupied;
}

std::vector<MVec2> Board::searchPlayOnList() const {
    std::vector<MVec2> best;
    for (int x = 0; x <= kLastWindowCorner; ++x) {
        for (int y = 0; y <= kLastWindowCorner; ++y) {
            std::vector<MVec2> window = search3x3List(MVec2(x, y));
            // Strictly greater, so the first of equally full windows stays. On a board without
            // numbers nothing beats the empty start and the result is empty.
            if (window.size() > best.size()) {
                best = std::move(window);
            }
        }
    }
    return best;
}

int Board::numberAt(int x, int y) const {
    return (*this)(x, y).num;
}
