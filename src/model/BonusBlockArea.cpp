// Bonus slot storage and its debug dump.
#include "model/BonusBlockArea.h"

#include "engine/services/Log.h"

#include <string>

// Keeps one piece, and both assign() and setBonusGroup() store it through Group::init, so a piece
// arriving with stale width and height gets sizes worked out from its slots. getBonusGroup()
// returns a copy, so changes to it must be stored back.
BonusBlockArea::BonusBlockArea() : group() {}

void BonusBlockArea::clear() {
    group.clear();
}

void BonusBlockArea::assign(const BonusBlockArea& other) {
    group.init(other.group);
}

Group BonusBlockArea::getBonusGroup() const {
    return group;
}

void BonusBlockArea::setBonusGroup(const Group& bonusGroup) {
    group.init(bonusGroup);
}

void BonusBlockArea::logGroup() const {
    engine::Log::print("--- bonus area ---");
    if (group.isEmpty()) {
        engine::Log::print("%s", " null ");
        return;
    }
    std::string line = "group : ";
    for (const Block& block : group.blocks) {
        line += "\t " + std::to_string(block.num);
    }
    engine::Log::print("%s", line.c_str());
}
