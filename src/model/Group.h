// A piece: one to four blocks in the slots of a 2 x 2 ring, with its rotation and size.
#pragma once

#include "model/Block.h"
#include "model/ModelTypes.h"

#include <array>
#include <cstdint>
#include <utility>

// Copying. Assignment is the recomputing one: it empties the slots, copies the slots, the
// rotation and isAds, and recomputes width and height from them, so a piece whose stored sizes
// are stale (filled with setBlockAt, cleared, read from the save file) is always right once
// assigned. init(const Group&) is the same operation under its other name. Copy construction
// copies every field as it is.
struct Group {
    int32_t rotation;
    // Locked behind a rewarded video: shown with a badge and not placeable until watched.
    bool isAds;
    // Matrix size (columns, rows) at the current rotation; derived from slots and rotation.
    int32_t width;
    int32_t height;
    std::array<Block, 4> blocks;

    Group();
    Group(const Group&) = default;
    // The recomputing assignment (see Copying above); safe when source is this piece.
    Group& operator=(const Group& source);

    // Empties the slots and resets the rotation but keeps isAds, width and height as they were.
    void clear();
    // The same as the assignment.
    void init(const Group& source);
    // Generators fill slots one by one and size the piece when it is stored, so no recompute.
    void setBlockAt(const Block& block, int index);
    // Any index outside 0..3 reads as the empty block.
    Block operator[](int index) const;

    int getBlockCount() const;
    bool isEmpty() const;
    EGroupType getGroupType() const;
    int matrixSize() const;

    // A quarter turn clockwise: rotation runs 0, 3, 2, 1, 0 and the size follows.
    void rotate();
    // Brings width and height in line with the slots and returns them as (width, height).
    std::pair<float, float> calculateCurrentSize();
    // Size of a piece of that shape at that rotation, as (width, height); 0 x 0 for no shape.
    static std::pair<float, float> calculateSize(int rotation, EGroupType type);

    // Column and row of a matrix index in a matrix `width` columns wide, row 0 at the bottom.
    // Width 0 gives column id and row 0 instead of dividing by zero.
    static int getColIdOf(int id, int width);
    static int getRowIdOf(int id, int width);

    // Slot geometry shared with the piece view and the board: slot i lies on ring position
    // (i + shift) mod n (ring order bottom-left, bottom-right, top-right, top-left), and the
    // ring position becomes a matrix index by exchanging 2 and 3. Shift is the rotation, or
    // (rotation mod 4) / 2 for a domino; n comes from calculateSize(rotation, type).
    // Gives -1 for a shape without cells or a slot outside 0..n-1.
    static int matrixIndexOfSlot(int slot, int rotation, EGroupType type);
    // The inverse: the slot at a matrix index. Accepts negative rotations, which the board's
    // move search walks through: -1, -2, -3 are the orientations 3, 2, 1, except that the
    // domino's shift uses signed division (shifts 0, -1, -1), so its -1 and -3 name the upright
    // orientations 1 and 3, which cover the same cells as 3 and 1 with the blocks swapped.
    // Gives -1 for a shape without cells or an index outside 0..n-1.
    static int slotAtMatrixIndex(int matrixIndex, int rotation, EGroupType type);

    // The golden version offered by the chance: golden blocks where the source has blocks.
    static Group getGoldenGroup(const Group& source);
    // The gift once its video has been watched.
    static Group getNoAdsGroup(const Group& source);

private:
    // Width and height from the block count, slot 2 and the rotation.
    std::pair<int, int> sizeFromSlots() const;
    void applySizeFromSlots();
    bool isSlotFilled(int index) const;
};

static_assert(sizeof(Group) == 48, "Group matches the 48-byte piece record of the save file");
