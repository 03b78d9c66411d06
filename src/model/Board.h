// The 6 x 6 board of blocks and the searches that decide merges and clears after a move.
#pragma once

#include "model/Block.h"
#include "model/MVec2.h"
#include "model/ModelTypes.h"

#include <array>
#include <type_traits>
#include <vector>

// Cell (x, y): x is the column from the left, y the row from the bottom, both 0..5. Cells are
// stored column by column at x * 6 + y, which is also the save file's order. Every whole-board
// walk goes in that scan order: x = 0..5 outer, y = 0..5 inner. The searches never change the
// board and return fresh lists.
struct Board {
    static constexpr int kSide = 6;
    static constexpr int kCellCount = kSide * kSide;

    std::array<Block, kCellCount> blocks;

    Board();
    void clear();

    // Storage index of an on-board cell.
    static int indexOf(int x, int y);

    // The block at (x, y); callers pass on-board cells, anything else reads as the empty block.
    Block operator()(int x, int y) const;

    static bool isValidPos(int x, int y);
    static bool isValidPos(const MVec2& pos);
    // False off the board, so a caller can probe neighbours without a separate bounds check.
    bool isEmptyAt(int x, int y) const;
    bool isEmptyAt(const MVec2& pos) const;

    // Never overwrites: an occupied cell keeps its block, an off-board position is ignored.
    void addBlockAt(int x, int y, const Block& block);
    void removeBlockAt(int x, int y);
    int getFreeBlockCount() const;

    // The first cell in scan order holding that number (types ignored), as
    // MVec2(x, y, 0, num, x, y); MVec2() when there is none.
    MVec2 containBlock(EBlockNum num) const;
    // Every cell holding that number, in scan order, in the same form as containBlock.
    std::vector<MVec2> getBlocksOf(EBlockNum num) const;
    static bool containInList(const std::vector<MVec2>& list, const MVec2& pos);

    // Debug dump: "--- log matrix ---", then the rows from the top one down.
    void logMatrix() const;

    // Depth-first flood fill of the 4-connected cells holding `num`, from `pos`, appended to
    // `list` in pre-order (neighbours left, up, right, down). Each entry's step is its depth in
    // the depth-first tree and fromX/fromY its parent. Numbers outside 0..6 never merge.
    std::vector<MVec2> searchMergeList(std::vector<MVec2> list, MVec2 pos, int num) const;
    // The candidate with the smallest number whose merge list reaches 3 cells; MVec2() if none.
    MVec2 searchSmallestMergableBlock(std::vector<MVec2> candidates) const;
    // A line block's cross: pos, then the occupied cells of its column and row, nearest first
    // (left, up, right, down at each distance). Gaps do not stop the line.
    std::vector<MVec2> searchLinesList(const MVec2& pos) const;
    // An M block's 3 x 3 neighbourhood, clipped to the board, in scan order, without any M
    // block; empty cells are included. Step is the Manhattan distance from pos.
    std::vector<MVec2> searchMList(const MVec2& pos) const;
    // The occupied cells of the 3 x 3 window with that bottom-left corner, x outer, y inner.
    std::vector<MVec2> search3x3List(const MVec2& corner) const;
    // The occupied cells of the fullest 3 x 3 window; ties go to the smaller corner x, then y.
    std::vector<MVec2> searchPlayOnList() const;

private:
    // The number on an on-board cell, -1 off the board.
    int numberAt(int x, int y) const;
    void collectMergeRegion(std::vector<MVec2>& list, const MVec2& pos, int num) const;
};

static_assert(std::is_trivially_copyable_v<Board>, "Board is copied bytewise");
static_assert(sizeof(Board) == 288, "Board is 36 blocks in the save file");
