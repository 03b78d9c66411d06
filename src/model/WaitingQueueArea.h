// The three pieces offered to the player, in slot order 0, 1, 2.
#pragma once

#include "model/Group.h"

#include <array>

// Assignment assigns the three pieces with Group's recomputing assignment, so their sizes are
// always right afterwards; assign() is the same operation spelled out.
struct WaitingQueueArea {
    static constexpr int kGroupCount = 3;

    std::array<Group, kGroupCount> groups;

    WaitingQueueArea();

    // Clears every piece with Group::clear, so their old sizes and isAds stay.
    void clear();
    // Both store a piece with Group::init (sizes recomputed); other indices are ignored.
    void initGroup(int index, const Group& group);
    void setGroup(int index, const Group& group);
    // A copy of the piece; an empty Group() for any index outside 0..2.
    Group at(int index) const;
    Group operator[](int index) const;

    // Assigns the three pieces one by one with Group::init.
    void assign(const WaitingQueueArea& other);

    // Debug dump: "--- queue ---", then one line per piece with the numbers of its first
    // getBlockCount() slots.
    void logQueue() const;

private:
    static bool isValidIndex(int index);
};

static_assert(sizeof(WaitingQueueArea) == 3 * sizeof(Group), "three piece records");
