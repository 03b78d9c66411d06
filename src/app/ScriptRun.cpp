// Reads and plays a game script and reports how it went.
#include "app/ScriptRun.h"

#include "app/AppOptions.h"
#include "app/Console.h"
#include "app/FunctionScriptWorld.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/services/FileUtils.h"

#include <filesystem>

bool ScriptRun::load(AppOptions& options) {
    m_path = options.scriptPath;
    std::string error;
    if (!Script::load(m_path, m_script, error)) {
        Console::warn(error);
        return false;
    }
    options.headless = true;
    return true;
}

bool ScriptRun::play(const Frame& frame, engine::SdlPlatform& platform,
                     const std::string& screenshotPath) {
    FunctionScriptWorld world(
        frame,
        [&](const std::string& name, std::string& error) {
            return writeShot(platform, screenshotPath, name, error);
        },
        [] { return StopSignals::stopRequested(); });
    ScriptRunner runner(world);
    const bool passed = runner.run(m_script, m_failure);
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
