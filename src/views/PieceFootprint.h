// The cells a piece covers at each rotation index of the board's move search, kept as bit masks
// over the board's 36 cells so that testing every placement is a few shifts and a count.
#pragma once

#include <array>
#include <cstdint>

struct Board;
class UIGroup;

// Cell (x, y) is bit x * 6 + y, the board's own storage order, so an anchor (a, b) is the bit
// a * 6 + b and walking the anchors column by column, bottom row first, is walking the bits
// upwards. A block at offset (dx, dy) from the anchor is then the anchor's bit plus dx * 6 + dy;
// anchors are only ever taken where every block stays on the board, so the sum never wraps
// into the next column.
class PieceFootprint {
public:
    static constexpr int kRotations = 4;
    static constexpr int kMaxBlocks = 4;
    // The mask of all 36 cells.
    static constexpr uint64_t kAllCells = (uint64_t{1} << 36) - 1;

    // One rotation index k: the piece taken at rotation -k.
    struct Rotation {
        // Anchors at which every block lies on the board.
        uint64_t anchors = kAllCells;
        int blockCount = 0;
        // In matrix-index order: the block's offset as a bit distance, and its cell offset.
        std::array<uint8_t, kMaxBlocks> bitOffset{};
        std::array<uint8_t, kMaxBlocks> dx{};
        std::array<uint8_t, kMaxBlocks> dy{};
        // Golden blocks may cover occupied cells in the move search.
        std::array<bool, kMaxBlocks> golden{};
    };

    // A piece without blocks: it fits at every anchor.
    PieceFootprint() = default;
    // Read through the piece view's block lookup, so this is what the board sees of it.
    static PieceFootprint of(const UIGroup& piece);

    static uint64_t cellBit(int x, int y) { return uint64_t{1} << (x * 6 + y); }
    // The occupied cells of the board.
    static uint64_t occupiedCells(const Board& board);

    // Anchors at rotation index k where every block meets an empty cell, golden blocks any
    // cell; with `goldenOnEmptyOnly` golden blocks need empty cells too.
    uint64_t fittingAnchors(int k, uint64_t occupied, bool goldenOnEmptyOnly) const;
    // The number of (anchor, rotation index) placements that fit, at most 144.
    int countPlacements(uint64_t occupied) const;
    // The first placement, anchor column outer, row, then rotation index inner, at which every
    // block meets an empty cell; false when there is none.
    bool firstPlacementOnEmptyCells(uint64_t occupied, int& column, int& row, int& k) const;

    const Rotation& rotation(int k) const { return rotations[static_cast<std::size_t>(k)]; }

private:
    std::array<Rotation, kRotations> rotations{};
};
