// The fusecell program: data and resource folders, the view (a window, or offscreen when
// there is no display), sound, the desktop host, the application start-up and the frame loop.
#pragma once

#include "app/AppOptions.h"
#include "app/DataFolderLock.h"
#include "app/RunRecording.h"
#include "bot/BotGameReport.h"
#include "engine/render/ContentHashRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class SdlPlatform;
}
namespace host {
class DesktopHost;
}

class BotPlayer;
class FramePacer;
class ReplayPlayback;
class Script;

class Program {
public:
    explicit Program(AppOptions options);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Runs until the window closes or the headless frames are done; the exit status.
    int run();
    // After run() with --autoplay: the report of the last game the bot played (headless: the
    // one game of the run).
    const BotGameReport& botReport() const { return m_botReport; }

private:
    // Reads the --script file before anything starts; false (with a message) when it is not a
    // script.
    bool loadScript(Script& script);
    int runScript(const Script& script);
    bool writeScriptShot(const std::string& name, std::string& error);
    // Reads the --replay file before anything starts and takes its seed and options; false
    // (with a message) when it cannot be played.
    bool loadReplay();
    int runReplay();
    // One tick of `frames` frames for the host and the director, recorded.
    void tickFrames(int frames);
    bool checkScreenshotFolder() const;
    // Makes the data folder, warns once when nothing can be saved there, and takes its lock;
    // false only when another program holds the folder.
    bool prepareDataDirectory();
    bool locateResources();
    bool runsHeadless() const;
    void fallBackToHeadless();
    bool openView();
    void installAudio();
    void installHost();
    void startApplication();
    void runWindowLoop();
    // Draws and shows the frame when its content changed or the window lost its picture;
    // whether it did.
    bool drawFrameIfChanged(FramePacer& pacer);
    void runHeadlessFrames(int frames);
    void runHeadlessFrame();
    void reportStopSignal() const;
    bool writeScreenshot();
    void shutdown();
    // --autoplay without a window: one game to its end or the frame limit, one line printed.
    int runAutoplayHeadless();

    AppOptions m_options;
    DataFolderLock m_dataLock;
    std::unique_ptr<engine::SdlPlatform> m_platform;
    std::unique_ptr<host::DesktopHost> m_host;
    // Sums up each frame's content, so an unchanged frame is not drawn again.
    engine::ContentHashRenderer m_frameContent;
    // There is no display, or the window could not open: the run went headless instead.
    bool m_fellBackToHeadless = false;
    std::unique_ptr<BotPlayer> m_bot;
    BotGameReport m_botReport;
    // Drawn at start-up when --seed did not give one: every run has a seed to record.
    unsigned m_seed = 0;
    bool m_dataWritable = false;
    RunRecording m_recording;
    // The run being played back, when --replay gave one.
    std::unique_ptr<ReplayPlayback> m_playback;
};
