// The few lines a person at the terminal needs (a data file set aside), apart from the log.
#pragma once

#include <functional>
#include <string>

namespace engine {

// The log is for whoever debugs the game; a notice is for the player, who must learn once that
// a file of theirs could not be used and where it was kept. The program sends notices to its
// console; without a sink they go to stderr.
class Notice {
public:
    // Receives each notice, one line without a trailing newline.
    using Sink = std::function<void(const std::string& line)>;

    // Hands `line` to the sink, unless the same line was said before since the sink was set: a
    // file left in place is found again by every new game, and a person needs to read it once.
    static void say(const std::string& line);

    // Replaces the sink and forgets what was said; an empty sink restores stderr.
    static void setSink(Sink sink);
};

} // namespace engine
