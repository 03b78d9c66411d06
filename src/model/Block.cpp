// Block construction and comparisons.
#include "model/Block.h"

// Two tests of emptiness differ: isInvalidBlock() looks at the number alone, while comparing with
// Block() needs the kind to be none too, so a typed block without a number passes only the first.
Block::Block() : type(eBlockTypeNone), num(eBlockNumNone) {}

Block::Block(EBlockType blockType, EBlockNum blockNum) : type(blockType), num(blockNum) {}

bool Block::isInvalidBlock() const {
    return num == eBlockNumNone;
}

bool Block::isTheSame(const Block& other) const {
    return num == other.num;
}

bool Block::operator==(const Block& other) const {
    return type == other.type && num == other.num;
}

bool Block::operator!=(const Block& other) const {
    return !(*this == other);
}
