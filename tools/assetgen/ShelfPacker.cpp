// ShelfPacker: row-by-row placement and the choice of a texture width.
#include "ShelfPacker.h"

#include <algorithm>

namespace assetgen {

// Places rectangles in rows and picks the texture width that gives the most nearly square result.
// packSmallest runs pack once per candidate width and keeps the best layout. pack closes a row by
// moving shelfTop down by its tallest item, and returns positions in the order of the sizes.
std::optional<ShelfPacker::Result> ShelfPacker::pack(const std::vector<Size>& sizes, int width) {
    Result result;
    int x = 0;
    int shelfTop = 0;
    int shelfHeight = 0;
    for (const Size& size : sizes) {
        if (size.width > width) {
            return std::nullopt;
        }
        if (x + size.width > width) {
            shelfTop += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        result.positions.push_back({x, shelfTop});
        x += size.width;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    result.height = shelfTop + shelfHeight;
    return result;
}

std::optional<ShelfPacker::Result> ShelfPacker::packSmallest(const std::vector<Size>& sizes,
                                                             int maxWidth, int heightStep,
                                                             int& chosenWidth) {
    std::optional<Result> best;
    long long bestArea = 0;
    int bestSide = 0;
    for (int width = 64; width <= maxWidth; width *= 2) {
        std::optional<Result> candidate = pack(sizes, width);
        if (!candidate) {
            continue;
        }
        // Rounds up before the limit is tested, as rounding may push the height over it: with a
        // step of 4, 18 becomes 20.
        candidate->height = (candidate->height + heightStep - 1) / heightStep * heightStep;
        if (candidate->height > maxWidth) {
            continue;
        }
        const long long area = static_cast<long long>(width) * candidate->height;
        const int side = std::max(width, candidate->height);
        // The strict comparisons let the earlier, narrower width win a full tie, as with 64 x 128
        // against 128 x 64.
        if (!best || side < bestSide || (side == bestSide && area < bestArea)) {
            best = std::move(candidate);
            bestArea = area;
            bestSide = side;
            chosenWidth = width;
        }
    }
    return best;
}

} // namespace assetgen
