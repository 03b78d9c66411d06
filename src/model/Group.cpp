// Piece operations: size and shape rules, rotation, slot geometry and derived pieces.
#include "model/Group.h"

#include <cstddef>

namespace {

// Derives a piece's shape, size and cell positions from which slots hold a block; the shape itself
// is not stored. Width and height follow from slots and rotation through applySizeFromSlots(),
// while clear() and setBlockAt() leave them stale until the piece is next sized. The static
// geometry functions take a rotation and a shape instead of a piece, and map slots to matrix cells
// and back.
constexpr int kSlotCount = 4;

// The ring runs around the square but matrix indexes run row by row, so only the top two cells
// differ: ring position 2, top-right, is matrix index 3. The exchange undoes itself, which lets
// both mappings use it.
int exchangeTwoAndThree(int value) {
    if (value == 2) {
        return 3;
    }
    if (value == 3) {
        return 2;
    }
    return value;
}

// A domino has two cells, so its blocks swap only after a half turn: rotations 0, 1, 2, 3 give
// shifts 0, 0, 1, 1.
int slotShift(int rotation, EGroupType type) {
    return type == eGroupDomino ? (rotation % 4) / 2 : rotation;
}

int cellCountOf(int rotation, EGroupType type) {
    const std::pair<float, float> size = Group::calculateSize(rotation, type);
    return static_cast<int>(size.first) * static_cast<int>(size.second);
}

// C++ remainders keep the sign of the value: -1 % 4 is -1, which becomes 3 here.
int positiveModulo(int value, int modulus) {
    const int remainder = value % modulus;
    return remainder < 0 ? remainder + modulus : remainder;
}

bool isEven(int rotation) {
    return rotation % 2 == 0;
}

} // namespace

Group::Group() : rotation(0), isAds(false), width(0), height(0), blocks() {}

void Group::clear() {
    blocks.fill(Block());
    rotation = 0;
}

Group& Group::operator=(const Group& source) {
    init(source);
    return *this;
}

void Group::init(const Group& source) {
    // Copied before clear() so that a piece assigned to itself keeps its blocks. It has to be a
    // copy construction, since assignment calls init() and would recurse without end.
    const Group copy = source;
    clear();
    blocks = copy.blocks;
    rotation = copy.rotation;
    isAds = copy.isAds;
    applySizeFromSlots();
}

void Group::setBlockAt(const Block& block, int index) {
    if (index < 0 || index >= kSlotCount) {
        return;
    }
    blocks[static_cast<size_t>(index)] = block;
}

Block Group::operator[](int index) const {
    if (index < 0 || index >= kSlotCount) {
        return Block();
    }
    return blocks[static_cast<size_t>(index)];
}

int Group::getBlockCount() const {
    int count = 0;
    for (int i = 0; i < kSlotCount; ++i) {
        if (isSlotFilled(i)) {
            ++count;
        }
    }
    return count;
}

bool Group::isEmpty() const {
    return getBlockCount() == 0;
}

EGroupType Group::getGroupType() const {
    switch (getBlockCount()) {
    case 1:
        return eGroupSingle;
    case 2:
        // Slots 0 and 2 are opposite corners of the ring. This relies on two-block pieces being
        // filled as 0 and 1, or as 0 and 2.
        return isSlotFilled(2) ? eGroupDiagonal : eGroupDomino;
    case 3:
        return eGroupTriple;
    case 4:
        return eGroupSquare;
    default:
        return eGroupNone;
    }
}

int Group::matrixSize() const {
    return width * height;
}

void Group::rotate() {
    rotation = rotation == 0 ? 3 : rotation - 1;
    applySizeFromSlots();
}

std::pair<float, float> Group::calculateCurrentSize() {
    applySizeFromSlots();
    return {static_cast<float>(width), static_cast<float>(height)};
}

std::pair<float, float> Group::calculateSize(int rotation, EGroupType type) {
    switch (type) {
    case eGroupSingle:
        return {1.0f, 1.0f};
    case eGroupDomino:
        return isEven(rotation) ? std::pair<float, float>(2.0f, 1.0f)
                                : std::pair<float, float>(1.0f, 2.0f);
    case eGroupDiagonal:
    case eGroupTriple:
    case eGroupSquare:
        return {2.0f, 2.0f};
    default:
        return {0.0f, 0.0f};
    }
}

int Group::getColIdOf(int id, int width) {
    return width == 0 ? id : id % width;
}

int Group::getRowIdOf(int id, int width) {
    return width == 0 ? 0 : id / width;
}

int Group::matrixIndexOfSlot(int slot, int rotation, EGroupType type) {
    const int cellCount = cellCountOf(rotation, type);
    if (cellCount == 0 || slot < 0 || slot >= cellCount) {
        return -1;
    }
    // For a triple at rotation 1, slot 2 lands on ring position 3 and so on matrix index 2, which
    // is column 0, row 1.
    const int ringPosition = positiveModulo(slot + slotShift(rotation, type), cellCount);
    return exchangeTwoAndThree(ringPosition);
}

int Group::slotAtMatrixIndex(int matrixIndex, int rotation, EGroupType type) {
    const int cellCount = cellCountOf(rotation, type);
    if (cellCount == 0 || matrixIndex < 0 || matrixIndex >= cellCount) {
        return -1;
    }
    const int ringPosition = exchangeTwoAndThree(matrixIndex);
    // Subtracting the shift can go below zero: a triple's matrix index 0 at rotation 3 gives -3,
    // wrapped to slot 1. Rotation -1 gives 0 + 1, the same slot.
    return positiveModulo(ringPosition - slotShift(rotation, type), cellCount);
}

Group Group::getGoldenGroup(const Group& source) {
    Group golden;
    for (int i = 0; i < kSlotCount; ++i) {
        if (source.isSlotFilled(i)) {
            golden.setBlockAt(Block(eBlockTypeGolden, eBlockNumGolden), i);
        }
    }
    // Set before sizing because a domino's width and height depend on it. isAds is not copied, so
    // the golden piece is unlocked.
    golden.rotation = source.rotation;
    golden.applySizeFromSlots();
    return golden;
}

Group Group::getNoAdsGroup(const Group& source) {
    Group unlocked;
    unlocked.init(source);
    unlocked.isAds = false;
    return unlocked;
}

// Must agree with calculateSize() for each shape, as the slot mappings take their cell count from
// there.
std::pair<int, int> Group::sizeFromSlots() const {
    switch (getBlockCount()) {
    case 1:
        return {1, 1};
    case 2:
        if (isSlotFilled(2)) {
            return {2, 2};
        }
        return isEven(rotation) ? std::pair<int, int>(2, 1) : std::pair<int, int>(1, 2);
    case 3:
    case 4:
        return {2, 2};
    default:
        return {0, 0};
    }
}

void Group::applySizeFromSlots() {
    const std::pair<int, int> size = sizeFromSlots();
    width = size.first;
    height = size.second;
}

bool Group::isSlotFilled(int index) const {
    // No bounds check, so callers pass 0..3. The whole block is compared, so a kind without a
    // number still fills the slot.
    return blocks[static_cast<size_t>(index)] != Block();
}
