// MVec2 constructors, equality and the by-number ordering.
#include "model/MVec2.h"

// Each shorter constructor delegates to the six-argument one, so the mapping from arguments to
// fields is written in one place.
MVec2::MVec2() : MVec2(-1, -1, -1, -1, -1, -1) {}

MVec2::MVec2(int posX, int posY) : MVec2(posX, posY, -1, -1, -1, -1) {}

MVec2::MVec2(int posX, int posY, int posStep) : MVec2(posX, posY, posStep, -1, -1, -1) {}

MVec2::MVec2(int posX, int posY, int posStep, EBlockNum posNum)
    : MVec2(posX, posY, posStep, static_cast<int>(posNum), -1, -1) {}

MVec2::MVec2(int posX, int posY, int posStep, int posNum)
    : MVec2(posX, posY, posStep, posNum, -1, -1) {}

// Step comes before the number here but after it in the struct: MVec2(2, 3, 1, 5) stores num 5 and
// step 1.
MVec2::MVec2(int posX, int posY, int posStep, int posNum, int parentX, int parentY)
    : x(posX), y(posY), num(posNum), step(posStep), fromX(parentX), fromY(parentY) {}

void MVec2::add(const MVec2& other) {
    x += other.x;
    y += other.y;
}

bool MVec2::operator==(const MVec2& other) const {
    return x == other.x && y == other.y;
}

bool MVec2::operator!=(const MVec2& other) const {
    return !(*this == other);
}

bool sortMVec2(const MVec2& a, const MVec2& b) {
    // Strict, as std::sort requires: equal numbers compare false both ways, and their relative
    // order is unspecified.
    return a.num > b.num;
}
