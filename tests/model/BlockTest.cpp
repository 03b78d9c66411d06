// Block: the empty block, validity, number comparison and full equality.
#include "model/Block.h"

#include <gtest/gtest.h>

namespace {

// A default block has neither type nor number and equals one built from the two "none" values.
TEST(BlockTest, DefaultIsTheEmptyBlock) {
    const Block block;
    EXPECT_EQ(block.type, eBlockTypeNone);
    EXPECT_EQ(block.num, eBlockNumNone);
    EXPECT_EQ(block, Block(eBlockTypeNone, eBlockNumNone));
    EXPECT_TRUE(block.isInvalidBlock());
}

// A normal block without a number is invalid, while a number without a type is enough for a valid
// one. Hint blocks count as valid too.
TEST(BlockTest, ValidityDependsOnTheNumberOnly) {
    EXPECT_TRUE(Block(eBlockTypeNormal, eBlockNumNone).isInvalidBlock());
    EXPECT_FALSE(Block(eBlockTypeNone, eBlockNum3).isInvalidBlock());
    EXPECT_FALSE(Block(eBlockTypeHint, eBlockNumHint).isInvalidBlock());
}

// Two 3s of different types are the same by number but not equal. Both operators are tried on an
// equal and an unequal pair, so that they must stay opposites.
TEST(BlockTest, IsTheSameIgnoresTypeButEqualityDoesNot) {
    const Block normalThree(eBlockTypeNormal, eBlockNum3);
    const Block lineThree(eBlockTypeLine, eBlockNum3);
    EXPECT_TRUE(normalThree.isTheSame(lineThree));
    EXPECT_FALSE(normalThree == lineThree);
    EXPECT_TRUE(normalThree != lineThree);
    EXPECT_FALSE(normalThree.isTheSame(Block(eBlockTypeNormal, eBlockNum4)));
    EXPECT_TRUE(normalThree == Block(eBlockTypeNormal, eBlockNum3));
    EXPECT_FALSE(normalThree != Block(eBlockTypeNormal, eBlockNum3));
}

} // namespace
