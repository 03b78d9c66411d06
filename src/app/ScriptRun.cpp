// Reads and plays a game script and reports how it went.
#include "app/ScriptRun.h"

#include "app/AppOptions.h"
#include "app/Console.h"
#include "app/FunctionScriptWorld.h"
#include "app/GameFile.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

// Takes a scripted run from its file to its verdict. load fills m_script and m_startBytes,
// layStartFiles writes those bytes into the data folder, play hands the steps to a ScriptRunner,
// and report words the result. They are meant to be called in that order: layStartFiles pairs the
// bytes with the script's start files by index, and report prints the frames, failure and stop
// state that play kept.
bool ScriptRun::load(AppOptions& options) {
    m_path = options.scriptPath;
    std::string error;
    if (!Script::load(m_path, m_script, error)) {
        Console::warn(error);
        return false;
    }
    // Read before anything starts, so a missing start file stops the run before the game does.
    for (const Script::StartFile& startFile : m_script.startFiles()) {
        std::string bytes;
        std::string why;
        if (engine::BoundedFileReader::read(startFile.path, Script::kFileLimit, bytes, why) !=
            engine::BoundedFileReader::Status::eOk) {
            Console::warn("script " + m_path + ": cannot read its start file " + startFile.path +
                          ": " + (why.empty() ? "no such file" : why));
            return false;
        }
        // Pushed in the order of startFiles(), because layStartFiles uses one index for both
        // lists.
        m_startBytes.push_back(std::move(bytes));
    }
    // Changed only once the script and its start files have all been read, so a failed load leaves
    // the options as they were.
    options.headless = true;
    return true;
}

bool ScriptRun::layStartFiles(const std::string& folder) const {
    const std::vector<Script::StartFile>& startFiles = m_script.startFiles();
    for (std::size_t i = 0; i < startFiles.size(); ++i) {
        // Plain joining, so the folder has to end with its separator.
        const std::string target = folder + startFiles[i].gameFile;
        std::error_code error;
        // Anything at that name, a dangling link too, may be the player's own.
        if (std::filesystem::symlink_status(target, error).type() !=
            std::filesystem::file_type::not_found) {
            Console::warn("script " + m_path + " starts from its own " + startFiles[i].gameFile +
                          ", and " + folder +
                          " already holds one; give the script an empty --data-dir");
            return false;
        }
        if (!GameFile::put(target, m_startBytes[i])) {
            Console::warn("script " + m_path + ": cannot write its start file " + target);
            return false;
        }
    }
    return true;
}

bool ScriptRun::play(const Frame& frame, engine::SdlPlatform& platform,
                     const std::string& screenshotPath) {
    // The world holds callbacks that refer to this call's arguments, so it must not outlive play;
    // as a local it ends with it.
    FunctionScriptWorld world(
        frame,
        [&](const std::string& name, std::string& error) {
            return writeShot(platform, screenshotPath, name, error);
        },
        [] { return StopSignals::stopRequested(); });
    ScriptRunner runner(world);
    const bool passed = runner.run(m_script, m_failure);
    // Copied out because the runner is gone when play returns, while report still needs the
    // numbers.
    m_frames = runner.frames();
    m_stopped = runner.stopped();
    return passed;
}

void ScriptRun::report(bool passed) const {
    if (passed) {
        Console::say("fusecell: script " + m_path + " passed in " + std::to_string(m_frames) +
                     " frames");
    } else if (m_stopped) {
        // A stopped script is neither passed nor failed by a check: it did not run to its end.
        Console::warn("script " + m_path + " did not pass: " + m_failure);
    } else {
        Console::warn("script " + m_path + " failed at " + m_failure);
    }
}

bool ScriptRun::writeShot(engine::SdlPlatform& platform, const std::string& screenshotPath,
                          const std::string& name, std::string& error) const {
    // Only the folder of screenshotPath is used, never its file name: with "out/run.png" a shot
    // named "a.png" goes to "out/a.png", and with "run.png" the parent is empty, so it goes to the
    // working directory.
    std::string folder = engine::FileUtils::shared().getWritablePath();
    if (!screenshotPath.empty()) {
        const std::filesystem::path parent = std::filesystem::path(screenshotPath).parent_path();
        folder = parent.empty() ? std::string() : parent.string() + "/";
    }
    const std::string path = folder + name;
    if (!platform.saveScreenshot(path)) {
        error = "could not write the screenshot " + path;
        return false;
    }
    Console::say("fusecell: screenshot written to " + path);
    return true;
}
