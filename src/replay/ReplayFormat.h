// The replay file's text: one line per item, written as the run goes and read back exactly.
#pragma once

#include "replay/ReplayLog.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The lines, in order:
//   fusecell-replay 1
//   seed N
//   ads ready|slow|failing|offline
//   sound on|off|saved          music on|off|saved
//   frame WIDTH HEIGHT
//   data.sav none|xHEX          settings.json none|xHEX  (x, then two hex digits a byte)
// then, in tick order, any of
//   began|moved|ended|cancelled TICK FINGER X Y
//   key TICK back|menu|... down|up
//   background TICK             foreground TICK
//   resize TICK WIDTH HEIGHT
//   tick TICK FRAMES            (that tick advanced FRAMES frames, not one)
// and at the end of a finished run
//   end TICK
//   final none|xHEX
// Floats are written in their shortest exact decimal form, so they read back bit for bit.
class ReplayFormat {
public:
    // The largest replay file read: hours of play with the mouse moving.
    static constexpr std::size_t kFileLimit = 64u * 1024u * 1024u;
    // The longest game a replay holds, in frames of game time (a tick of several frames counts
    // them all): the most frames the program runs headless, 46 hours at 60 frames a second.
    // Every stamp, long tick and end past it is refused, so a playback always ends.
    static constexpr std::uint64_t kMostFrames = 10000000;

    static std::string header(const ReplayLog& log);
    static std::string eventLine(const ReplayEvent& event);
    static std::string longTickLine(const ReplayLongTick& tick);
    static std::string endLines(std::uint64_t endTick, const std::optional<std::string>& finalSave);

    // The whole text; false with "line N: why" in `error` when it is not a replay this program
    // can play.
    static bool parse(const std::string& text, ReplayLog& log, std::string& error);

    // Bytes as lower-case hex pairs, "none" for no file.
    static std::string fileText(const std::optional<std::string>& bytes);
    static bool parseFileText(const std::string& text, std::optional<std::string>& bytes);
    static std::string floatText(float value);
    // Finite numbers only, the whole text.
    static bool parseFloat(const std::string& text, float& value);
};
