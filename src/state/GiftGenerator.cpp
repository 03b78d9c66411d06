// Draws the gift piece.
#include "state/GiftGenerator.h"

#include "engine/services/Random.h"
#include "model/Block.h"

#include <algorithm>
#include <vector>

// Shuffles the three candidate kinds and builds the piece for whichever lands first: one block in
// slot 0 for a 6 or a line, or golden blocks in slots 0 to 3.
Group GiftGenerator::makeGiftGroup() {
    std::vector<int> kinds = {eBlockNumGolden, eBlockNumLine, eBlockNum6};
    std::shuffle(kinds.begin(), kinds.end(), engine::Random::shared().shuffleGenerator());

    Group gift;
    switch (kinds.front()) {
    case eBlockNum6:
        gift.setBlockAt(Block(eBlockTypeNormal, eBlockNum6), 0);
        break;
    case eBlockNumLine:
        gift.setBlockAt(Block(eBlockTypeLine, eBlockNumLine), 0);
        break;
    // Only eBlockNumGolden can arrive here, since kinds holds just three values.
    default:
        for (int slot = 0; slot < 4; ++slot) {
            gift.setBlockAt(Block(eBlockTypeGolden, eBlockNumGolden), slot);
        }
        break;
    }
    gift.rotation = 0;
    gift.isAds = true;
    return gift;
}
