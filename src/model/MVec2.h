// A grid position that also carries what a board search found there.
#pragma once

#include "model/ModelTypes.h"

#include <cstdint>
#include <type_traits>

// Fields are in save order (x, y, num, step, fromX, fromY), while every constructor takes
// (x, y, step, num, fromX, fromY). Fields a constructor does not take are -1.
struct MVec2 {
    int32_t x;
    int32_t y;
    // The number found at the cell, or the number being searched for.
    int32_t num;
    // Distance from the search origin: flood-fill depth, line distance or Manhattan distance.
    int32_t step;
    // The parent cell in a flood fill or the origin of a line; effects time removals from it.
    int32_t fromX;
    int32_t fromY;

    MVec2();
    MVec2(int posX, int posY);
    MVec2(int posX, int posY, int posStep);
    MVec2(int posX, int posY, int posStep, EBlockNum posNum);
    MVec2(int posX, int posY, int posStep, int posNum);
    MVec2(int posX, int posY, int posStep, int posNum, int parentX, int parentY);

    // Moves this position by the other's x and y; search data stays as it was.
    void add(const MVec2& other);

    // Positions are the same cell when x and y agree; search data never takes part.
    bool operator==(const MVec2& other) const;
    bool operator!=(const MVec2& other) const;
};

// Ordering predicate for std::sort that puts the largest number first.
bool sortMVec2(const MVec2& a, const MVec2& b);

static_assert(std::is_trivially_copyable_v<MVec2>, "MVec2 is copied bytewise");
static_assert(sizeof(MVec2) == 24, "MVec2 is six 32-bit fields");
