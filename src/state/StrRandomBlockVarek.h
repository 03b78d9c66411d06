// One candidate split of a Varek block total into the sizes of the three queue pieces.
#pragma once

#include <vector>

struct StrRandomBlockVarek {
    // Block counts of the three pieces, largest first as listed; shuffled before dealing.
    std::vector<int> sizes;
};
