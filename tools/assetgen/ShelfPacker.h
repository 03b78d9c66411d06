// Places rectangles on horizontal shelves of a fixed width, in the order given: simple, and the
// same layout for the same input every time.
#pragma once

#include <optional>
#include <vector>

namespace assetgen {

class ShelfPacker {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };
    struct Position {
        int x = 0;
        int y = 0;
    };
    struct Result {
        std::vector<Position> positions;
        int height = 0;
    };

    // Places every size left to right, opening a new shelf when a row is full. Nullopt when a
    // size is wider than `width`.
    static std::optional<Result> pack(const std::vector<Size>& sizes, int width);
    // Tries the power-of-two widths from 64 to `maxWidth` and keeps the most nearly square
    // layout (smallest longer side, then smallest area, then the narrower one; height rounded up
    // to `heightStep`); nullopt when nothing fits within maxWidth x maxWidth.
    static std::optional<Result> packSmallest(const std::vector<Size>& sizes, int maxWidth,
                                              int heightStep, int& chosenWidth);
};

} // namespace assetgen
