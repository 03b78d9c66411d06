// The leak check of a game's child process. The child ends with _exit (its copy of the parent's
// state must not be torn down twice), which skips LeakSanitizer's own check at exit, so the
// child asks for the check itself once the game is over.
#pragma once

class ChildLeakCheck {
public:
    // True when nothing leaked, or when the program is built without LeakSanitizer. A leak is
    // reported on the child's standard error, which goes to the game's log.
    static bool passes();
};
