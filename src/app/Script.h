// A game script: the steps of a scripted run, read from text (the format is in docs/scripts.md).
#pragma once

#include "app/ScriptStep.h"

#include <string>
#include <vector>

class Script {
public:
    // A file the script's game starts from, laid into the data folder before the game starts
    // (a "start save FILE" or "start settings FILE" line at the top of the script).
    struct StartFile {
        // The data folder's file it becomes: data.sav or settings.json.
        std::string gameFile;
        // As the script names it, relative to the script's folder; load() makes it the path.
        std::string path;
    };

    // The longest script file read (far beyond any hand-written or recorded run).
    static constexpr std::size_t kFileLimit = 1024 * 1024;
    // A step runs at most this many frames, so a typo cannot keep a run going for hours.
    static constexpr int kMostFrames = 60 * 60 * 10;

    // False with "line N: ..." in `error` for the first line that is not a step.
    static bool parse(const std::string& text, Script& script, std::string& error);
    // Reads a regular file of at most kFileLimit bytes and parses it.
    static bool load(const std::string& path, Script& script, std::string& error);

    const std::vector<ScriptStep>& steps() const { return m_steps; }
    const std::vector<StartFile>& startFiles() const { return m_startFiles; }

private:
    std::vector<ScriptStep> m_steps;
    std::vector<StartFile> m_startFiles;
};
