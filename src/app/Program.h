// The fusecell program: data and resource folders, the view (a window, or offscreen when
// there is no display), sound, the desktop host, the application start-up and the frame loop.
#pragma once

#include "app/AppOptions.h"
#include "app/AutoplayRun.h"
#include "app/DataFolder.h"
#include "app/RunRecording.h"
#include "app/SaveNotice.h"
#include "app/SaveNoticeBanner.h"
#include "bot/BotGameReport.h"
#include "engine/render/ContentHashRenderer.h"
#include "engine/render/FrameDamage.h"
#include "engine/sdl/WindowGeometry.h"
#include "model/BalanceTable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class SdlPlatform;
}
namespace host {
class DesktopHost;
}

class FramePacer;
class ReplayPlayback;
class ScriptRun;
class WindowPause;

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
    const BotGameReport& botReport() const { return m_autoplay.report(); }

private:
    // Reads the --balance file; false (with the message) when it is missing or wrong.
    bool loadBalance();
    // Reads the --script file before anything starts; false (with a message) when it is not a
    // script.
    bool loadScript();
    int runScript();
    // Reads the --replay file before anything starts and takes its seed and options; false
    // (with a message) when it cannot be played.
    bool loadReplay();
    int runReplay();
    // One tick of `frames` frames for the host and the director, recorded.
    void tickFrames(int frames);
    bool checkScreenshotFolder() const;
    // Makes the data folder, warns once when nothing can be saved there, and takes its lock;
    // false when another program holds the folder or a playback cannot fill it.
    bool prepareDataDirectory();
    // The log's lines go to the log file, and to stderr as well with --verbose or
    // FUSECELL_LOG=debug; until the data folder is claimed they are held.
    void routeLog() const;
    // Once the folder is this program's: the held lines and all later ones go to its log file.
    void openLogFile() const;
    // From here on every write into the data folder is heard: a failing save is said once,
    // on the terminal and on the screen, and so is the save that goes through again.
    void watchSaving();
    // The closing line of a headless run: whether its last save was written.
    void sayWhetherSaved() const;
    bool locateResources();
    // Every sheet, font and layout file start-up needs can be used; false with one line naming
    // the first that cannot.
    bool checkResources() const;
    bool runsHeadless() const;
    void fallBackToHeadless();
    bool openView();
    // The remembered window, or the size --window gave (centred, windowed).
    engine::WindowGeometry startingWindow() const;
    // The window's size, place and fullscreen state kept for the next run (not after --window).
    void rememberWindow() const;
    void watchWindowAttention();
    void installAudio();
    void installHost();
    void startApplication();
    void runWindowLoop();
    // Draws and shows the frame when its content changed or the window lost its picture;
    // whether it did. Where the window keeps its picture, only the changed part is drawn.
    bool drawFrameIfChanged(FramePacer& pacer);
    void runHeadlessFrames(int frames);
    void runHeadlessFrame();
    void reportStopSignal() const;
    bool writeScreenshot();
    void shutdown();
    // --autoplay without a window: one game to its end or the frame limit, one line printed.
    int runAutoplayHeadless();

    AppOptions m_options;
    DataFolder m_dataFolder;
    std::unique_ptr<SaveNotice> m_saveNotice;
    SaveNoticeBanner m_saveBanner;
    std::unique_ptr<engine::SdlPlatform> m_platform;
    std::unique_ptr<host::DesktopHost> m_host;
    // Sums up each frame's content, so an unchanged frame is not drawn again.
    engine::ContentHashRenderer m_frameContent;
    // The frame the window shows, so that the next draws only what differs from it.
    engine::FrameDamage m_shownFrame;
    // There is no display, or the window could not open: the run went headless instead.
    bool m_fellBackToHeadless = false;
    AutoplayRun m_autoplay;
    // Drawn at start-up when --seed did not give one: every run has a seed to record.
    unsigned m_seed = 0;
    RunRecording m_recording;
    // The run being played back, when --replay gave one.
    std::unique_ptr<ReplayPlayback> m_playback;
    // What the games play by: the built-in values, a --balance file's or a replay's.
    BalanceTable m_balance;
    // The game script being played, when --script gave one.
    std::unique_ptr<ScriptRun> m_script;
    // With a window: the pause while it has not the player's attention.
    std::unique_ptr<WindowPause> m_windowPause;
};
