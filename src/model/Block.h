// What one board cell or one piece slot holds: a block kind and its number.
#pragma once

#include "model/ModelTypes.h"

#include <type_traits>

// A plain record copied by value into views, saved copies and the save file.
struct Block {
    EBlockType type;
    EBlockNum num;

    // The empty block (eBlockTypeNone, eBlockNumNone), which is what "empty" means everywhere.
    Block();
    Block(EBlockType blockType, EBlockNum blockNum);

    // Only the number decides: a block with no number is not a real block.
    bool isInvalidBlock() const;
    // Merging compares numbers only, so a line-typed 3 matches a normal 3.
    bool isTheSame(const Block& other) const;

    bool operator==(const Block& other) const;
    bool operator!=(const Block& other) const;
};

static_assert(std::is_trivially_copyable_v<Block>, "Block is copied bytewise");
static_assert(sizeof(Block) == 8, "Block is two 32-bit fields in the save file");
