// A --script run: the script read before anything starts, played frame by frame with its
// pictures taken, and one line saying whether it passed.
#pragma once

#include "app/Script.h"

#include <functional>
#include <string>
#include <vector>

struct AppOptions;
namespace engine {
class SdlPlatform;
}

class ScriptRun {
public:
    using Frame = std::function<void()>;

    // Reads the --script file of `options`; false (with a message) when it is not a script. A
    // script plays at the fixed frame, as fast as the machine goes, so the run goes headless.
    bool load(AppOptions& options);
    // Lays the files the script starts from into the data `folder`; false (with a message) when
    // the folder already holds one of them: a player's game is never replaced by a script's.
    bool layStartFiles(const std::string& folder) const;
    // Plays the script, `frame` running each frame and `platform` taking its pictures beside
    // `screenshotPath` (else in the data folder); whether it passed. A script stopped by a
    // signal before its end never passed.
    bool play(const Frame& frame, engine::SdlPlatform& platform, const std::string& screenshotPath);
    // The line saying how the script went.
    void report(bool passed) const;

private:
    bool writeShot(engine::SdlPlatform& platform, const std::string& screenshotPath,
                   const std::string& name, std::string& error) const;

    std::string m_path;
    Script m_script;
    // The bytes of each of the script's start files, read with the script.
    std::vector<std::string> m_startBytes;
    int m_frames = 0;
    std::string m_failure;
    // The run ended on SIGTERM or SIGINT before the script did.
    bool m_stopped = false;
};
