// One step of a game script: a frame count, a touch, a key, a screenshot or a check.
#pragma once

#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

// A place on the screen, in design points (origin bottom-left) or named after what is there, so
// a script survives a change of layout.
struct ScriptPoint {
    enum class Kind {
        eAt,   // x, y
        eHold, // the queue hold `index`
        eGift, // the gift slot
        eCell, // the board cell (column, row)
        eNode, // the node called `name` on the screen or in the popup on top
    };
    Kind kind = Kind::eAt;
    float x = 0.0f;
    float y = 0.0f;
    int index = 0;
    int column = 0;
    int row = 0;
    std::string name;
};

struct ScriptStep {
    enum class Kind {
        eTick,   // `count` frames
        eWait,   // frames until `seconds` have passed
        eDown,   // a finger goes down at `from`
        eMove,   // ... moves to `from`
        eUp,     // ... is lifted at `from`
        eTap,    // down and up at `from`, one frame apart
        eDrag,   // down at `from`, `count` moves to `to`, up, one frame apart
        eKey,    // the key called `text` pressed and released
        eShot,   // a screenshot called `text`
        eExpect, // a check: `words` are its subject and values
    };
    Kind kind = Kind::eTick;
    // The line of the script it came from, for messages.
    int line = 0;
    int count = 0;
    double seconds = 0.0;
    ScriptPoint from;
    ScriptPoint to;
    std::string text;
    std::vector<std::string> words;

    // The keys a script can press, as its `key NAME` step names them.
    static constexpr const char* kKeyNames =
        "back Escape Left Right Up Down W A S D Enter Space R Tab";
    // eUnknown for a name that is none of them.
    static engine::KeyCode keyNamed(const std::string& name);
};
