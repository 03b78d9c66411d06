// The program: everything between the command line and the frame loop.
#include "app/Program.h"

#include "app/Console.h"
#include "app/FramePacer.h"
#include "app/ReplayPlayback.h"
#include "app/ResourceCheck.h"
#include "app/ResourceFolder.h"
#include "app/ScriptRun.h"
#include "app/StopSignals.h"
#include "app/StopWaker.h"
#include "app/WindowPause.h"
#include "app/WindowSettings.h"
#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/nodes/LoadedResources.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/LogFile.h"
#include "engine/services/LogOutput.h"
#include "engine/services/Notice.h"
#include "engine/services/SettingsStore.h"
#include "game/FuseCellApplication.h"
#include "game/GameLayer.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "platform/ServiceConfig.h"
#include "state/BalanceFile.h"
#include "state/GameStatistics.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <utility>

namespace {

constexpr int kOffscreenWidth = 640;
constexpr int kOffscreenHeight = 1136;
constexpr int kFallbackFrames = 120;
constexpr const char* kServiceConfigFile = "res/services.json";

double secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

Program::Program(AppOptions options) : m_options(std::move(options)) {}

Program::~Program() {
    shutdown();
}

int Program::run() {
    // From the first moment, so a signal during start-up also ends the run cleanly.
    StopSignals stopSignals;
    routeLog();
    // Before the data folder's files are read: a file set aside is told where the player sees it.
    engine::Notice::setSink([](const std::string& line) { Console::warn(line); });
    // A wrong balance file is a wrong command line: nothing starts.
    if (!loadBalance()) {
        return 2;
    }
    if (!loadScript() || !loadReplay() || !checkScreenshotFolder() || !prepareDataDirectory() ||
        !locateResources()) {
        return 1;
    }
    if (!m_options.headless && !engine::SdlPlatform::hasDisplay()) {
        fallBackToHeadless();
    }
    // Every run has a seed, so that every run can be recorded and played again; the bot's own
    // generator starts from it too.
    m_seed = m_options.seed ? *m_options.seed : std::random_device{}();
    if (!m_options.autoplay.empty()) {
        m_autoplay.start(m_options, m_seed, runsHeadless());
    }
    GameLayer::setGeneratorAfterTutorial(m_options.generator == "varek" ? eRandomVarek
                                                                        : eRandomLomir);
    if (m_playback) {
        m_balance = m_playback->balance();
    }
    GameLayer::setBalanceTable(m_balance);
    engine::Director::shared().setViewFactory(
        [this](const std::string& /*title*/) { return openView(); });
    installAudio();
    installHost();
    // The view comes before start-up, which then keeps it: the resource check loads the
    // textures with the loader the view installs.
    if (!engine::Director::shared().createView(FuseCellApplication::kWindowTitle)) {
        Console::warn("could not make a view to draw into");
        return 1;
    }
    if (!checkResources()) {
        return 1;
    }
    startApplication();
    if (m_playback) {
        return runReplay();
    }
    if (m_dataFolder.isWritable() && !m_options.simulation) {
        // Every run but a playback is recorded, when the data folder takes files; a simulated
        // game's folder is thrown away after the game, and its seed plays it again.
        m_recording.start(m_seed, m_options, m_balance);
    }
    if (m_script) {
        return runScript();
    }
    if (!m_options.autoplay.empty() && runsHeadless()) {
        return runAutoplayHeadless();
    }
    if (runsHeadless()) {
        runHeadlessFrames(m_options.headless ? m_options.headlessFrames : kFallbackFrames);
        reportStopSignal();
        const bool shot = writeScreenshot();
        sayWhetherSaved();
        return shot ? 0 : 1;
    }
    runWindowLoop();
    reportStopSignal();
    return m_options.screenshotPath.empty() || writeScreenshot() ? 0 : 1;
}

bool Program::loadScript() {
    if (m_options.scriptPath.empty()) {
        return true;
    }
    auto script = std::make_unique<ScriptRun>();
    if (!script->load(m_options)) {
        return false;
    }
    m_script = std::move(script);
    return true;
}

int Program::runScript() {
    const bool passed =
        m_script->play([this] { runHeadlessFrame(); }, *m_platform, m_options.screenshotPath);
    reportStopSignal();
    m_script->report(passed);
    const bool shot = writeScreenshot();
    return passed && shot ? 0 : 1;
}

bool Program::runsHeadless() const {
    return m_options.headless || m_fellBackToHeadless;
}

bool Program::checkScreenshotFolder() const {
    if (m_options.screenshotPath.empty()) {
        return true;
    }
    // Checked before the first frame: finding out after a long run wastes all of it.
    const std::filesystem::path target(m_options.screenshotPath);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Console::warn("cannot write the screenshot " + m_options.screenshotPath + ": the folder " +
                      folder.string() + " does not exist");
        return false;
    }
    if (std::filesystem::is_directory(target, error)) {
        Console::warn("cannot write the screenshot " + m_options.screenshotPath +
                      ": it is a folder");
        return false;
    }
    return true;
}

void Program::fallBackToHeadless() {
    m_fellBackToHeadless = true;
    if (m_options.screenshotPath.empty()) {
        m_options.screenshotPath = engine::FileUtils::shared().getWritablePath() + "screenshot.png";
    }
    // A bot plays its whole game headless; otherwise the fixed number of frames runs.
    const std::string instead =
        m_options.autoplay.empty()
            ? "running " + std::to_string(kFallbackFrames) + " frames headless instead"
            : "the " + m_options.autoplay + " bot plays one game headless instead";
    Console::say("fusecell: no display found; " + instead +
                 ", screenshot: " + m_options.screenshotPath);
}

void Program::reportStopSignal() const {
    if (const int signalNumber = StopSignals::receivedSignal()) {
        Console::say(std::string("fusecell: stopping on ") + strsignal(signalNumber));
    }
}

bool Program::prepareDataDirectory() {
    m_dataFolder.make(m_options.dataDirectory);
    const std::string& folder = m_dataFolder.path();
    if (m_playback && !m_dataFolder.isWritable()) {
        Console::warn("cannot play the replay in " + folder + " (" + m_dataFolder.whyNotWritable() +
                      ")");
        return false;
    }
    if (!m_dataFolder.claim()) {
        return false;
    }
    watchSaving();
    if (m_playback && !m_playback->fillFolder(folder)) {
        return false;
    }
    // After a playback has emptied its own folder, which would take the new file away.
    openLogFile();
    if (m_script && !m_script->layStartFiles(folder)) {
        return false;
    }
    m_recording.takeStartFiles(folder);
    engine::SettingsStore::shared().open(folder + engine::SettingsStore::kFileName);
    GameStatistics::shared().open(folder + GameStatistics::kFileName);
    return true;
}

void Program::routeLog() const {
    engine::LogOutput& log = engine::LogOutput::shared();
    log.setTerminalEcho(m_options.verbose || engine::LogOutput::debugRequested());
    // Start-up logs before the data folder is known; those lines open the folder's log file.
    log.holdUntilFileOpens();
}

void Program::openLogFile() const {
    engine::LogOutput& log = engine::LogOutput::shared();
    // A folder that takes no files has had its one warning; the log then goes nowhere.
    if (!m_dataFolder.isWritable() || !m_dataFolder.holdsLock()) {
        log.dropHeldLines();
        return;
    }
    std::string reason;
    if (!log.openFileIn(m_dataFolder.path(), reason)) {
        Console::warn("not keeping the log in " + m_dataFolder.path() + engine::LogFile::kFileName +
                      ": " + reason + "; leaving it as it is");
    }
}

void Program::watchSaving() {
    // A simulated game's folder is removed after the game: a crash-safe write, a temporary file
    // renamed into place and synced, buys nothing there.
    engine::AtomicFile::setCrashSafe(!m_options.simulation);
    m_saveNotice = std::make_unique<SaveNotice>(m_dataFolder.path(), &Console::warn);
    if (!m_dataFolder.isWritable()) {
        m_saveNotice->startUnsaved(m_dataFolder.whyNotWritable());
    }
    engine::AtomicFile::setListener(
        [notice = m_saveNotice.get()](const std::string& path, int error) {
            notice->noteWrite(path, error);
        });
}

void Program::sayWhetherSaved() const {
    if (m_saveNotice) {
        Console::say("fusecell: " + m_saveNotice->closingLine());
    }
}

bool Program::locateResources() {
    const std::string root = ResourceFolder::find(m_options.resourceDirectory);
    if (root.empty()) {
        Console::warn(std::string("cannot find the game's resources (a folder holding ") +
                      ResourceFolder::kProbe + "); pass --resources DIR");
        return false;
    }
    engine::FileUtils::shared().setResourceRoot(root);
    const std::string config = engine::FileUtils::shared().fullPathForFilename(kServiceConfigFile);
    if (!ServiceConfig::shared().loadFromFile(config)) {
        Console::warn(config + " is missing or broken; using built-in placeholders");
    }
    return true;
}

bool Program::checkResources() const {
    std::string failure;
    if (!ResourceCheck::run(failure)) {
        Console::warn("cannot use the game's resources: " + failure);
        return false;
    }
    return true;
}

bool Program::openView() {
    m_platform = std::make_unique<engine::SdlPlatform>();
    bool opened = false;
    if (!runsHeadless()) {
        opened = m_platform->openWindow(FuseCellApplication::kWindowTitle, startingWindow());
        if (opened) {
            watchWindowAttention();
        } else {
            fallBackToHeadless();
            m_platform = std::make_unique<engine::SdlPlatform>();
        }
    }
    // A playback draws at the recorded size; the game screen is fitted into it as in the window.
    const int width = m_playback ? m_playback->frameWidth() : kOffscreenWidth;
    const int height = m_playback ? m_playback->frameHeight() : kOffscreenHeight;
    if (!opened && !m_platform->openOffscreen(width, height)) {
        return false;
    }
    // A simulated game draws nothing: the engine's own loader reads only each picture's size,
    // and the pixels are never decoded.
    if (!m_options.simulation) {
        engine::TextureCache::shared().setLoader(
            std::make_unique<engine::SdlTextureLoader>(m_platform->sdlRenderer()));
    }
    m_platform->setBackgroundHandler([this](bool inBackground) {
        if (m_windowPause) {
            m_windowPause->minimisedChanged(inBackground);
        }
        if (FuseCellApplication* application = FuseCellApplication::instance()) {
            if (inBackground) {
                application->applicationDidEnterBackground();
            } else {
                application->applicationWillEnterForeground();
            }
        }
        m_recording.recordBackground(inBackground);
    });
    m_platform->setResizeHandler([this](int pixelWidth, int pixelHeight) {
        m_recording.recordResize(pixelWidth, pixelHeight);
    });
    return true;
}

engine::WindowGeometry Program::startingWindow() const {
    engine::WindowGeometry geometry;
    geometry.width = m_options.windowWidth;
    geometry.height = m_options.windowHeight;
    if (m_options.windowSizeGiven) {
        return geometry;
    }
    return WindowSettings::load(engine::SettingsStore::shared(), geometry);
}

void Program::rememberWindow() const {
    if (!m_options.windowSizeGiven && m_platform && !m_platform->isOffscreen()) {
        WindowSettings::save(engine::SettingsStore::shared(), m_platform->windowGeometry());
    }
}

void Program::watchWindowAttention() {
    // A bot playing in the window goes on when the person watching it looks elsewhere.
    m_windowPause = std::make_unique<WindowPause>(
        m_options.autoplay.empty() ? WindowPause::Popup::eOpen : WindowPause::Popup::eKeepPlaying);
    m_platform->setFocusHandler([this](bool focused) { m_windowPause->focusChanged(focused); });
}

void Program::installAudio() {
    std::unique_ptr<engine::AudioBackend> backend;
    if (!m_options.scriptPath.empty()) {
        // A script may check the sounds it caused; a run of a script is short.
        backend = std::make_unique<engine::RecordingAudioBackend>();
    } else if (!runsHeadless()) {
        backend = engine::SdlAudioBackend::open();
        if (!backend) {
            Console::warn("no sound device: sound is off");
        }
    }
    if (!backend) {
        // Headless runs and machines without a sound device play silently.
        backend = std::make_unique<engine::SilentAudioBackend>();
    }
    engine::AudioEngine::setBackend(std::move(backend));
}

void Program::installHost() {
    host::HostOptions hostOptions;
    host::HostOptions::parseAdsMode(m_options.adsBehaviour, hostOptions.adsMode);
    hostOptions.dataDirectory = engine::FileUtils::shared().getWritablePath();
    hostOptions.output = [](const std::string& text) { Console::say(text); };
    hostOptions.clipboard = [](const std::string& text) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_SetClipboardText(text.c_str());
        }
    };
    hostOptions.clock = [] { return static_cast<double>(std::time(nullptr)); };
    // A share saves the frame on screen, the result screen, as --screenshot writes it.
    hostOptions.writeFrame = [this](const std::string& path) {
        return m_platform && m_platform->saveScreenshot(path);
    };
    hostOptions.currentScore = [] { return GameManager::getInstance()->currentScore; };
    hostOptions.statistics = [] { return GameStatistics::shared().describe(); };
    m_host = std::make_unique<host::DesktopHost>();
    m_host->install(hostOptions);
}

void Program::startApplication() {
    FuseCellApplication::nativeEntryHook();
    // On a phone the app's Java side can call no native method before the library's entry
    // hook has run, so the host reports the connection only now.
    m_host->reportInternetAtStart();
    FuseCellApplication* application = FuseCellApplication::instance();
    application->setRandomSeedOverride(m_seed);
    application->setPreferenceOverrides(m_options.soundOn, m_options.musicOn);
    application->applicationDidFinishLaunching();
}

void Program::runWindowLoop() {
    engine::Director& director = engine::Director::shared();
    FramePacer pacer;
    const StopWaker stopWaker;
    Uint64 last = SDL_GetPerformanceCounter();
    // How often a still window wakes, for whoever measures it: with FUSECELL_LOG=debug the
    // ticks and the frames drawn are logged every ten seconds.
    const bool countFrames = engine::LogOutput::debugRequested();
    Uint64 countStart = last;
    unsigned long long ticks = 0;
    unsigned long long framesDrawn = 0;
    while (!m_platform->quitRequested() && !StopSignals::stopRequested()) {
        const Uint64 tickStart = SDL_GetPerformanceCounter();
        const int frames =
            pacer.framesToTick(secondsBetween(last, tickStart), director.getAnimationInterval());
        last = tickStart;
        // Time catches up before the input that woke the loop is handled, so that an action
        // the input starts does not skip the time the loop slept. Less than a frame since the
        // last tick: the input is handled and the time waits for the next one.
        if (frames > 0) {
            tickFrames(frames);
            ++ticks;
        }
        m_platform->pumpEvents();
        const bool drawn = drawFrameIfChanged(pacer);
        framesDrawn += drawn ? 1 : 0;
        const double counted = secondsBetween(countStart, SDL_GetPerformanceCounter());
        if (countFrames && counted >= 10.0) {
            engine::Log::print("Program: %llu ticks and %llu frames drawn in %.1f s", ticks,
                               framesDrawn, counted);
            countStart = SDL_GetPerformanceCounter();
            ticks = 0;
            framesDrawn = 0;
        }
        FramePacer::Outlook outlook;
        outlook.pacedByDisplay = drawn && m_platform->hasVsync();
        // The bot looks at the game every frame.
        outlook.everyTick = director.needsEveryTick() || m_autoplay.isPlaying();
        outlook.secondsUntilDue =
            std::min(director.secondsUntilNextTimedCallback(), m_host->secondsUntilNextUpdate());
        outlook.frameInterval = director.getAnimationInterval();
        outlook.secondsSinceTick = secondsBetween(tickStart, SDL_GetPerformanceCounter());
        const FramePacer::Wait wait = pacer.planWait(outlook);
        if (wait.atLeast > 0.0) {
            SDL_Delay(static_cast<Uint32>(wait.atLeast * 1000.0));
        }
        if (wait.atMost > wait.atLeast && !StopSignals::stopRequested()) {
            m_platform->waitForEvent(wait.atMost - wait.atLeast);
        }
    }
    rememberWindow();
    if (!m_options.screenshotPath.empty()) {
        // The frame the window shows may be older than the scene's last tick.
        m_platform->renderFrame();
    }
}

bool Program::drawFrameIfChanged(FramePacer& pacer) {
    if (m_platform->isInBackground()) {
        return false;
    }
    // The scene is walked once without drawing: far cheaper than painting the window again.
    engine::Director::shared().drawScene(m_frameContent);
    const bool lostPicture = m_platform->takeRedrawRequest();
    if (!pacer.shouldDraw(m_frameContent.frameHash(), lostPicture)) {
        return false;
    }
    const engine::FrameDamage::Area changed = m_shownFrame.since(m_frameContent);
    m_shownFrame.shown(m_frameContent);
    if (lostPicture || changed.whole || !m_platform->keepsPictureBetweenFrames()) {
        m_platform->renderFrame();
        return true;
    }
    if (changed.empty) {
        return false;
    }
    m_platform->renderFrameLimitedTo(changed.rectangles);
    return true;
}

void Program::runHeadlessFrames(int frames) {
    for (int frame = 0; frame < frames && !StopSignals::stopRequested(); ++frame) {
        runHeadlessFrame();
    }
}

void Program::runHeadlessFrame() {
    m_platform->pumpEvents();
    tickFrames(1);
    m_platform->renderFrame();
}

void Program::tickFrames(int frames) {
    const float dt =
        FramePacer::tickSeconds(frames, engine::Director::shared().getAnimationInterval());
    // Before the host's update: playback delivers the bot's touches after the previous tick,
    // and the host must see them in the same place.
    m_autoplay.step();
    m_host->update(dt);
    engine::Director::shared().tick(dt);
    m_saveBanner.show(m_saveNotice ? m_saveNotice->screenText() : std::string());
    m_recording.recordTick(frames);
}

int Program::runAutoplayHeadless() {
    m_autoplay.playOneGame([this] {
        m_platform->pumpEvents();
        // Drawing is not game logic: only the screenshot, if any, needs a frame drawn.
        tickFrames(1);
    });
    reportStopSignal();
    m_autoplay.sayResult();
    if (!m_options.screenshotPath.empty()) {
        m_platform->renderFrame();
    }
    const bool shot = writeScreenshot();
    sayWhetherSaved();
    return shot ? 0 : 1;
}

bool Program::writeScreenshot() {
    if (m_options.screenshotPath.empty()) {
        return true;
    }
    if (!m_platform || !m_platform->saveScreenshot(m_options.screenshotPath)) {
        Console::warn("could not write the screenshot " + m_options.screenshotPath);
        return false;
    }
    Console::say("fusecell: screenshot written to " + m_options.screenshotPath);
    return true;
}

void Program::shutdown() {
    m_autoplay.stop();
    GameLayer::setGeneratorAfterTutorial(eRandomLomir);
    GameLayer::setBalanceTable(BalanceTable::builtIn());
    m_recording.finish();
    m_saveBanner.show(std::string());
    // Scene, textures and sounds go before the renderer and the mixer that hold their pixels.
    engine::Director::shared().reset();
    engine::LoadedResources::release();
    engine::AudioEngine::setBackend(nullptr);
    if (m_host) {
        m_host->uninstall();
        m_host.reset();
    }
    FuseCellApplication::destroyInstance();
    // The running game's tally is written while the data folder is still ours.
    GameStatistics::shared().close();
    engine::SettingsStore::shared().close();
    engine::Notice::setSink(nullptr);
    engine::AtomicFile::setListener(nullptr);
    engine::AtomicFile::setCrashSafe(true);
    m_saveNotice.reset();
    m_dataFolder.release();
    m_platform.reset();
    // Closes what SDL opened on its own behalf (its system-bus connection among them).
    SDL_Quit();
    engine::LogOutput::shared().closeFile();
}

bool Program::loadBalance() {
    if (m_options.balancePath.empty()) {
        return true;
    }
    std::string error;
    if (!BalanceFile::load(m_options.balancePath, m_balance, error)) {
        Console::warn(error);
        return false;
    }
    return true;
}

bool Program::loadReplay() {
    if (m_options.replayPath.empty()) {
        return true;
    }
    auto playback = std::make_unique<ReplayPlayback>();
    if (!playback->load(m_options)) {
        return false;
    }
    m_playback = std::move(playback);
    return true;
}

int Program::runReplay() {
    const bool finished = m_playback->play([this](int frames) { tickFrames(frames); });
    reportStopSignal();
    if (!m_options.screenshotPath.empty()) {
        m_platform->renderFrame();
    }
    const bool shot = writeScreenshot();
    return m_playback->report(finished, shot);
}
