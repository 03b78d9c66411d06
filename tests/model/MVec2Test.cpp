// MVec2: constructor argument order, position-only equality, add and the by-number ordering.
#include "model/MVec2.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace {

// (x, y, step, num, fromX, fromY): the constructors' argument order.
std::array<int, 6> fieldsOf(const MVec2& v) {
    // Brace order follows the argument order, not the member order, so an expected tuple reads
    // like the constructor call that built the value.
    return {v.x, v.y, v.step, v.num, v.fromX, v.fromY};
}

TEST(MVec2Test, ConstructorsFillTheirFieldsAndSetTheRestToMinusOne) {
    using Fields = std::array<int, 6>;
    // Comparing whole tuples catches a value stored in the wrong member as well as a missing -1
    // default.
    EXPECT_EQ(fieldsOf(MVec2()), (Fields{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(fieldsOf(MVec2(2, 3)), (Fields{2, 3, -1, -1, -1, -1}));
    EXPECT_EQ(fieldsOf(MVec2(2, 3, 4)), (Fields{2, 3, 4, -1, -1, -1}));
    // The fourth argument may be an enumerator or a plain int; eBlockNum5 has to read back as 5.
    EXPECT_EQ(fieldsOf(MVec2(2, 3, 4, eBlockNum5)), (Fields{2, 3, 4, 5, -1, -1}));
    EXPECT_EQ(fieldsOf(MVec2(2, 3, 4, 6)), (Fields{2, 3, 4, 6, -1, -1}));
    EXPECT_EQ(fieldsOf(MVec2(2, 3, 4, 5, 0, 1)), (Fields{2, 3, 4, 5, 0, 1}));
}

// num at byte 8 and step at byte 12 reverse the constructor order. Declaring the members in
// argument order would swap the two for code that copies the raw bytes.
TEST(MVec2Test, FieldsAreStoredInSaveOrderNumBeforeStep) {
    EXPECT_EQ(offsetof(MVec2, x), 0u);
    EXPECT_EQ(offsetof(MVec2, y), 4u);
    EXPECT_EQ(offsetof(MVec2, num), 8u);
    EXPECT_EQ(offsetof(MVec2, step), 12u);
    EXPECT_EQ(offsetof(MVec2, fromX), 16u);
    EXPECT_EQ(offsetof(MVec2, fromY), 20u);
}

TEST(MVec2Test, EqualityComparesPositionOnly) {
    // Step, num and both from fields differ here, so a comparison that read one of them would
    // fail.
    EXPECT_EQ(MVec2(1, 2, 0, 3, 1, 2), MVec2(1, 2, 5, 6, 0, 0));
    EXPECT_FALSE(MVec2(1, 2) != MVec2(1, 2, 9));
    EXPECT_NE(MVec2(1, 2), MVec2(2, 1));
    EXPECT_NE(MVec2(1, 2), MVec2(1, 3));
}

TEST(MVec2Test, AddMovesThePositionAndKeepsSearchData) {
    MVec2 v(1, 2, 3, 4, 5, 6);
    // The 100s would show up in the result if add touched more than the position: 1 + -1 = 0 and 2
    // + 3 = 5.
    v.add(MVec2(-1, 3, 100, 100, 100, 100));
    EXPECT_EQ(fieldsOf(v), (std::array<int, 6>{0, 5, 3, 4, 5, 6}));
}

TEST(MVec2Test, SortPutsTheLargestNumberFirst) {
    EXPECT_TRUE(sortMVec2(MVec2(0, 0, 0, 5), MVec2(0, 0, 0, 2)));
    EXPECT_FALSE(sortMVec2(MVec2(0, 0, 0, 2), MVec2(0, 0, 0, 5)));
    // Equal numbers must compare false because std::sort needs a strict weak ordering. The
    // positions differ, so this also shows that they do not break ties.
    EXPECT_FALSE(sortMVec2(MVec2(0, 0, 0, 3), MVec2(1, 1, 0, 3)));

    std::vector<MVec2> list = {MVec2(0, 0, 0, 2), MVec2(1, 0, 0, 7), MVec2(2, 0, 0, -1),
                               MVec2(3, 0, 0, 4)};
    std::sort(list.begin(), list.end(), sortMVec2);
    std::vector<int> numbers;
    for (const MVec2& v : list) {
        numbers.push_back(v.num);
    }
    EXPECT_EQ(numbers, (std::vector<int>{7, 4, 2, -1}));
}

} // namespace
