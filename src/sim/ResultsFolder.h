// The results folder of a simulator run: made and proved writable before any game is played,
// and every file written into it with the system's reason when that fails.
#pragma once

#include <string>

class ResultsFolder {
public:
    // Makes `folder` when it is missing and proves that it takes files by writing and removing
    // a small one, so a run of hours is not lost to a folder that cannot hold its results.
    // False with the folder and the system's reason in `error`.
    static bool prepare(const std::string& folder, std::string& error);
    // Writes `bytes` as the file `path`, replacing it; false with "cannot write PATH: REASON".
    static bool writeFile(const std::string& path, const std::string& bytes, std::string& error);

private:
    static bool writeAll(int fd, const std::string& bytes);
};
