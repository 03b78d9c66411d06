// The bonus (gift) slot: the one locked gift piece waiting to be opened.
#pragma once

#include "model/Group.h"

// Assignment assigns the piece with Group's recomputing assignment; assign() is the same
// operation spelled out.
struct BonusBlockArea {
    Group group;

    BonusBlockArea();

    // Group::clear: the old size and isAds stay.
    void clear();
    void assign(const BonusBlockArea& other);

    Group getBonusGroup() const;
    // Stores the piece with Group::init, so its size is recomputed.
    void setBonusGroup(const Group& bonusGroup);

    // Debug dump: "--- bonus area ---", then " null " or the numbers of all four slots.
    void logGroup() const;
};

static_assert(sizeof(BonusBlockArea) == sizeof(Group), "one piece record");
