// The scratch folder a playback plays in, <data>/replays/playback/: a real folder of the data
// folder's own, never a link out of it, emptied of nothing but its own regular files and links.
#pragma once

#include <string>

class PlaybackFolder {
public:
    // "replays/playback/" under `dataFolder` (which ends with '/').
    static std::string pathIn(const std::string& dataFolder);
    // Makes replays/ and replays/playback/ under `dataFolder` where they are missing. False with
    // `why` when either is a link (it would lead the playback's writes and removals out of the
    // data folder) or something other than a folder: it is left as it is.
    static bool make(const std::string& dataFolder, std::string& why);
    // Removes what a run left directly in `folder`: regular files, and links as links (never
    // what they lead to, and none is left for a later write to follow). The lock, folders in
    // it and the file being played (`played`, as named or as its link leads) are kept. False
    // with `why` when the folder is a link or something in it cannot be removed.
    static bool empty(const std::string& folder, const std::string& played, std::string& why);
    // Whether the file or link at `path` is the file `played` (the same file, or the link it was
    // named by), so that replacing or removing `path` would take the played file away.
    static bool isPlayedFile(const std::string& path, const std::string& played);
};
