// Board positions as comparable tuples, so a failed search test prints every field.
#pragma once

#include "model/MVec2.h"

#include <array>
#include <vector>

namespace modeltests {

// (x, y, step, num, fromX, fromY): the constructors' argument order.
using Entry = std::array<int, 6>;

inline Entry entryOf(const MVec2& v) { return {v.x, v.y, v.step, v.num, v.fromX, v.fromY}; }

inline std::vector<Entry> entriesOf(const std::vector<MVec2>& list) {
    std::vector<Entry> entries;
    for (const MVec2& v : list) {
        entries.push_back(entryOf(v));
    }
    return entries;
}

} // namespace modeltests
