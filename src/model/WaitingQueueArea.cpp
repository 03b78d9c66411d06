// Waiting queue storage, access and its debug dump.
#include "model/WaitingQueueArea.h"

#include "engine/services/Log.h"

#include <string>

// Keeps three pieces in a fixed array and guards access by index: a write outside the range is
// dropped and a read there yields an empty piece. These methods store pieces through Group::init
// and hand them out by value, so a piece changed after at() must be stored back with setGroup() to
// take effect.
WaitingQueueArea::WaitingQueueArea() : groups() {
    clear();
}

void WaitingQueueArea::clear() {
    for (Group& group : groups) {
        group.clear();
    }
}

void WaitingQueueArea::initGroup(int index, const Group& group) {
    setGroup(index, group);
}

void WaitingQueueArea::setGroup(int index, const Group& group) {
    // Checked before the cast below, because a negative index would become a huge size_t.
    if (!isValidIndex(index)) {
        return;
    }
    groups[static_cast<size_t>(index)].init(group);
}

Group WaitingQueueArea::at(int index) const {
    if (!isValidIndex(index)) {
        return Group();
    }
    return groups[static_cast<size_t>(index)];
}

Group WaitingQueueArea::operator[](int index) const {
    return at(index);
}

void WaitingQueueArea::assign(const WaitingQueueArea& other) {
    for (int i = 0; i < kGroupCount; ++i) {
        groups[static_cast<size_t>(i)].init(other.groups[static_cast<size_t>(i)]);
    }
}

void WaitingQueueArea::logQueue() const {
    engine::Log::print("--- queue ---");
    for (int i = 0; i < kGroupCount; ++i) {
        const Group& group = groups[static_cast<size_t>(i)];
        std::string line = "group " + std::to_string(i);
        const int count = group.getBlockCount();
        // An empty piece gives "group 1" followed by a tab and "null"; the slot loop then runs
        // zero times.
        if (count == 0) {
            line += "\tnull";
        }
        for (int slot = 0; slot < count; ++slot) {
            line += "\t " + std::to_string(group[slot].num);
        }
        engine::Log::print("%s", line.c_str());
    }
}

bool WaitingQueueArea::isValidIndex(int index) {
    return index >= 0 && index < kGroupCount;
}
