// The gift piece: a 6, a line block or a golden square, each a third of the time, locked.
#pragma once

#include "model/Group.h"

class GiftGenerator {
public:
    // A new gift piece, never rotated and locked behind its rewarded video.
    static Group makeGiftGroup();
};
