// The program: everything between the command line and the frame loop.
#include "app/Program.h"

#include "app/FramePacer.h"
#include "app/FunctionScriptWorld.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/StopSignals.h"
#include "app/StopWaker.h"
#include "bot/BotPlayer.h"
#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/sdl/SdlTextureLoader.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/Device.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "game/FuseCellApplication.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "host/DesktopHost.h"
#include "host/HostOptions.h"
#include "platform/ServiceConfig.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayLog.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "state/SaveFile.h"

#include <SDL.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
#include <utility>

#ifndef FUSECELL_SOURCE_DIR
#define FUSECELL_SOURCE_DIR ""
#endif

namespace {

constexpr int kOffscreenWidth = 640;
constexpr int kOffscreenHeight = 1136;
constexpr int kFallbackFrames = 120;
// A headless bot game stops here unless --headless gives its own limit: far beyond any game.
constexpr int kAutoplayFrameLimit = 1000000;
// In the window the bot pauses this long before each move, so a person can follow it.
constexpr int kWatchableThinkFrames = 20;
constexpr const char* kServiceConfigFile = "res/services.json";
constexpr const char* kResourceProbe = "res/block.plist";
constexpr const char* kReplayFolder = "replays/";
constexpr const char* kPlaybackFolder = "replays/playback/";
// Far above the 511 bytes of a save and the size of the settings: only a limit against a
// huge file put in their place.
constexpr std::size_t kGameFileLimit = engine::BoundedFileReader::kJsonLimit;

double secondsBetween(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool holdsResources(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(folder / kResourceProbe, error);
}

// The folder holding res/: the flag, then $FUSECELL_RESOURCE_DIR, then the program's own
// folder and its parents (an installed or built program), then the source tree it was
// built from.
std::string findResourceRoot(const std::string& requested) {
    if (!requested.empty()) {
        return holdsResources(requested) ? requested : std::string();
    }
    if (const char* fromEnvironment = std::getenv("FUSECELL_RESOURCE_DIR")) {
        if (holdsResources(fromEnvironment)) {
            return fromEnvironment;
        }
    }
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error);
    for (folder = folder.parent_path(); !error && !folder.empty(); folder = folder.parent_path()) {
        if (holdsResources(folder)) {
            return folder.string();
        }
        if (folder == folder.root_path()) {
            break;
        }
    }
    if (holdsResources(FUSECELL_SOURCE_DIR)) {
        return FUSECELL_SOURCE_DIR;
    }
    if (holdsResources(std::filesystem::current_path(error))) {
        return std::filesystem::current_path(error).string();
    }
    return {};
}

void say(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

void warn(const std::string& text) {
    std::fprintf(stderr, "fusecell: %s\n", text.c_str());
}

// Whether a new file can be made in `folder`: what every save, settings write and analytics
// line needs. A probe file named after the process, made exclusively and removed at once.
bool canCreateFilesIn(const std::string& folder, std::string& reason) {
    const std::string probe = folder + ".fusecell-probe-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The file's bytes; none when it is not there or cannot be read as a regular file.
std::optional<std::string> readGameFile(const std::string& path) {
    std::string bytes;
    std::string whyNot;
    if (engine::BoundedFileReader::read(path, kGameFileLimit, bytes, whyNot) !=
        engine::BoundedFileReader::Status::eOk) {
        return std::nullopt;
    }
    return bytes;
}

// Writes `bytes` as the file at `path`, or removes the file when there are none.
bool putGameFile(const std::string& path, const std::optional<std::string>& bytes) {
    std::error_code error;
    if (!bytes) {
        std::filesystem::remove(path, error);
        return !error;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    return static_cast<bool>(out);
}

} // namespace

Program::Program(AppOptions options) : m_options(std::move(options)) {}

Program::~Program() {
    shutdown();
}

int Program::run() {
    // From the first moment, so a signal during start-up also ends the run cleanly.
    StopSignals stopSignals;
    Script script;
    if (!loadScript(script) || !loadReplay() || !checkScreenshotFolder() ||
        !prepareDataDirectory() || !locateResources()) {
        return 1;
    }
    if (!m_options.headless && !engine::SdlPlatform::hasDisplay()) {
        fallBackToHeadless();
    }
    // Every run has a seed, so that every run can be recorded and played again; the bot's own
    // generator starts from it too.
    m_seed = m_options.seed ? *m_options.seed : std::random_device{}();
    if (!m_options.autoplay.empty()) {
        BotPlayer::Options bot;
        BotStrategy::parse(m_options.autoplay, bot.strategy);
        bot.seed = m_seed;
        bot.thinkFrames = runsHeadless() ? 0 : kWatchableThinkFrames;
        bot.replayAfterGameOver = !runsHeadless();
        m_bot = std::make_unique<BotPlayer>(bot);
    }
    GameLayer::setGeneratorAfterTutorial(m_options.generator == "varek" ? eRandomVarek
                                                                        : eRandomLomir);
    engine::Director::shared().setViewFactory(
        [this](const std::string& /*title*/) { return openView(); });
    installAudio();
    installHost();
    startApplication();
    if (!engine::Director::shared().hasView()) {
        std::fprintf(stderr, "fusecell: could not make a view to draw into\n");
        return 1;
    }
    if (m_replay) {
        return runReplay();
    }
    startRecording();
    if (!m_options.scriptPath.empty()) {
        return runScript(script);
    }
    if (!m_options.autoplay.empty() && runsHeadless()) {
        return runAutoplayHeadless();
    }
    if (runsHeadless()) {
        runHeadlessFrames(m_options.headless ? m_options.headlessFrames : kFallbackFrames);
        reportStopSignal();
        return writeScreenshot() ? 0 : 1;
    }
    runWindowLoop();
    reportStopSignal();
    return m_options.screenshotPath.empty() || writeScreenshot() ? 0 : 1;
}

bool Program::loadScript(Script& script) {
    if (m_options.scriptPath.empty()) {
        return true;
    }
    std::string error;
    if (!Script::load(m_options.scriptPath, script, error)) {
        warn(error);
        return false;
    }
    // A script plays at the fixed frame, as fast as the machine goes: never in a window.
    m_options.headless = true;
    return true;
}

int Program::runScript(const Script& script) {
    FunctionScriptWorld world([this] { runHeadlessFrame(); },
                              [this](const std::string& name, std::string& error) {
                                  return writeScriptShot(name, error);
                              },
                              [] { return StopSignals::stopRequested(); });
    ScriptRunner runner(world);
    std::string failure;
    const bool passed = runner.run(script, failure);
    reportStopSignal();
    if (passed) {
        say("fusecell: script " + m_options.scriptPath + " passed in " +
            std::to_string(runner.frames()) + " frames");
    } else {
        warn("script " + m_options.scriptPath + " failed at " + failure);
    }
    const bool shot = writeScreenshot();
    return passed && shot ? 0 : 1;
}

bool Program::writeScriptShot(const std::string& name, std::string& error) {
    // Beside the --screenshot file when there is one, else in the data folder.
    std::string folder = engine::FileUtils::shared().getWritablePath();
    if (!m_options.screenshotPath.empty()) {
        const std::filesystem::path parent =
            std::filesystem::path(m_options.screenshotPath).parent_path();
        folder = parent.empty() ? std::string() : parent.string() + "/";
    }
    const std::string path = folder + name;
    if (!m_platform || !m_platform->saveScreenshot(path)) {
        error = "could not write the screenshot " + path;
        return false;
    }
    say("fusecell: screenshot written to " + path);
    return true;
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
        warn("cannot write the screenshot " + m_options.screenshotPath + ": the folder " +
             folder.string() + " does not exist");
        return false;
    }
    if (std::filesystem::is_directory(target, error)) {
        warn("cannot write the screenshot " + m_options.screenshotPath + ": it is a folder");
        return false;
    }
    return true;
}

void Program::fallBackToHeadless() {
    m_fellBackToHeadless = true;
    if (m_options.screenshotPath.empty()) {
        m_options.screenshotPath = engine::FileUtils::shared().getWritablePath() + "screenshot.png";
    }
    say("fusecell: no display found; running " + std::to_string(kFallbackFrames) +
        " frames headless instead, screenshot: " + m_options.screenshotPath);
}

void Program::reportStopSignal() const {
    if (const int signalNumber = StopSignals::receivedSignal()) {
        say(std::string("fusecell: stopping on ") + strsignal(signalNumber));
    }
}

bool Program::prepareDataDirectory() {
    engine::FileUtils& files = engine::FileUtils::shared();
    if (!m_options.dataDirectory.empty()) {
        files.setWritablePath(m_options.dataDirectory);
    }
    const std::string& folder = files.getWritablePath();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::string reason = made ? made.message() : std::string();
    const bool writable = !made && canCreateFilesIn(folder, reason);
    m_dataWritable = writable;
    if (m_replay && !writable) {
        warn("cannot play the replay in " + folder + " (" + reason + ")");
        return false;
    }
    if (!writable) {
        // One line now instead of a failure at every save and analytics event; the game is
        // still worth playing.
        warn("the game cannot be saved in " + folder + " (" + reason + "); playing without saving");
    } else if (m_dataLock.acquire(folder, reason) == DataFolderLock::Result::eHeldElsewhere) {
        warn("the game is already running with the data folder " + folder +
             "; close it first or pass another --data-dir");
        return false;
    }
    if (m_replay && !fillPlaybackFolder(folder)) {
        return false;
    }
    m_startSave = readGameFile(folder + SaveFile::kFileName);
    m_startSettings = readGameFile(folder + engine::SettingsStore::kFileName);
    engine::SettingsStore::shared().open(folder + engine::SettingsStore::kFileName);
    return true;
}

bool Program::locateResources() {
    const std::string root = findResourceRoot(m_options.resourceDirectory);
    if (root.empty()) {
        std::fprintf(stderr,
                     "fusecell: cannot find the game's resources (a folder holding %s); "
                     "pass --resources DIR\n",
                     kResourceProbe);
        return false;
    }
    engine::FileUtils::shared().setResourceRoot(root);
    const std::string config = engine::FileUtils::shared().fullPathForFilename(kServiceConfigFile);
    if (!ServiceConfig::shared().loadFromFile(config)) {
        std::fprintf(stderr, "fusecell: %s is missing or broken; using built-in placeholders\n",
                     config.c_str());
    }
    return true;
}

bool Program::openView() {
    m_platform = std::make_unique<engine::SdlPlatform>();
    bool opened = false;
    if (!runsHeadless()) {
        opened = m_platform->openWindow(FuseCellApplication::kWindowTitle, m_options.windowWidth,
                                        m_options.windowHeight);
        if (!opened) {
            fallBackToHeadless();
            m_platform = std::make_unique<engine::SdlPlatform>();
        }
    }
    // A playback draws at the recorded size: the game's layout follows the screen's aspect.
    const int width = m_replay ? m_replay->frameWidth : kOffscreenWidth;
    const int height = m_replay ? m_replay->frameHeight : kOffscreenHeight;
    if (!opened && !m_platform->openOffscreen(width, height)) {
        return false;
    }
    engine::TextureCache::shared().setLoader(
        std::make_unique<engine::SdlTextureLoader>(m_platform->sdlRenderer()));
    m_platform->setBackgroundHandler([this](bool inBackground) {
        if (FuseCellApplication* application = FuseCellApplication::instance()) {
            if (inBackground) {
                application->applicationDidEnterBackground();
            } else {
                application->applicationWillEnterForeground();
            }
        }
        if (m_recorder) {
            ReplayEvent event;
            event.kind =
                inBackground ? ReplayEvent::Kind::eBackground : ReplayEvent::Kind::eForeground;
            m_recorder->recordEvent(event);
        }
    });
    m_platform->setResizeHandler([this](int pixelWidth, int pixelHeight) {
        if (m_recorder) {
            ReplayEvent event;
            event.kind = ReplayEvent::Kind::eResize;
            event.width = pixelWidth;
            event.height = pixelHeight;
            m_recorder->recordEvent(event);
        }
    });
    return true;
}

void Program::installAudio() {
    std::unique_ptr<engine::AudioBackend> backend;
    if (!m_options.scriptPath.empty()) {
        // A script may check the sounds it caused; a run of a script is short.
        backend = std::make_unique<engine::RecordingAudioBackend>();
    } else if (!runsHeadless()) {
        backend = engine::SdlAudioBackend::open();
        if (!backend) {
            warn("no sound device: sound is off");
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
    hostOptions.output = [](const std::string& text) { say(text); };
    hostOptions.clipboard = [](const std::string& text) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            SDL_SetClipboardText(text.c_str());
        }
    };
    hostOptions.clock = [] { return static_cast<double>(std::time(nullptr)); };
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
        }
        m_platform->pumpEvents();
        const bool drawn = drawFrameIfChanged(pacer);
        FramePacer::Outlook outlook;
        outlook.pacedByDisplay = drawn && m_platform->hasVsync();
        // The bot looks at the game every frame.
        outlook.everyTick = director.needsEveryTick() || m_bot != nullptr;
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
    if (!pacer.shouldDraw(m_frameContent.frameHash(), m_platform->takeRedrawRequest())) {
        return false;
    }
    m_platform->renderFrame();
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
    if (m_bot) {
        // Before the host's update: playback delivers the bot's touches after the previous
        // tick, and the host must see them in the same place.
        m_bot->step();
    }
    m_host->update(dt);
    engine::Director::shared().tick(dt);
    if (m_recorder) {
        m_recorder->recordTick(frames);
    }
}

int Program::runAutoplayHeadless() {
    const int limit =
        m_options.headlessFramesGiven ? m_options.headlessFrames : kAutoplayFrameLimit;
    int frame = 0;
    for (; frame < limit && !m_bot->gameOver() && !StopSignals::stopRequested(); ++frame) {
        m_platform->pumpEvents();
        // Drawing is not game logic: only the screenshot, if any, needs a frame drawn.
        tickFrames(1);
    }
    std::string reason = BotPlayer::kNoMoveLeft;
    if (!m_bot->gameOver()) {
        reason = StopSignals::stopRequested() ? BotPlayer::kStopped : BotPlayer::kFrameLimit;
    }
    m_botReport = m_bot->finish(reason);
    reportStopSignal();
    say("fusecell: autoplay " + m_options.autoplay + ": " + m_botReport.endReason + ", score " +
        std::to_string(m_botReport.score) + " in " + std::to_string(m_botReport.turns) +
        " turns, " + std::to_string(m_botReport.frames) + " frames");
    if (!m_options.screenshotPath.empty()) {
        m_platform->renderFrame();
    }
    return writeScreenshot() ? 0 : 1;
}

bool Program::writeScreenshot() {
    if (m_options.screenshotPath.empty()) {
        return true;
    }
    if (!m_platform || !m_platform->saveScreenshot(m_options.screenshotPath)) {
        std::fprintf(stderr, "fusecell: could not write the screenshot %s\n",
                     m_options.screenshotPath.c_str());
        return false;
    }
    say("fusecell: screenshot written to " + m_options.screenshotPath);
    return true;
}

void Program::shutdown() {
    if (m_bot && m_botReport.endReason.empty()) {
        m_botReport = m_bot->finish(BotPlayer::kStopped);
    }
    m_bot.reset();
    GameLayer::setGeneratorAfterTutorial(eRandomLomir);
    finishRecording();
    // Scene, textures and sounds go before the renderer and the mixer that hold their pixels.
    engine::Director::shared().reset();
    engine::SpriteFrameCache::shared().removeAll();
    engine::FontAtlasCache::shared().removeAll();
    engine::TextureCache::shared().removeAll();
    engine::TextureCache::shared().setLoader(nullptr);
    engine::AudioEngine::setBackend(nullptr);
    if (m_host) {
        m_host->uninstall();
        m_host.reset();
    }
    FuseCellApplication::destroyInstance();
    engine::SettingsStore::shared().close();
    m_dataLock.release();
    m_platform.reset();
    // Closes what SDL opened on its own behalf (its system-bus connection among them).
    SDL_Quit();
}

bool Program::loadReplay() {
    if (m_options.replayPath.empty()) {
        return true;
    }
    const std::string& path = m_options.replayPath;
    if (!m_options.scriptPath.empty()) {
        warn("--replay and --script do not go together: each plays a whole run");
        return false;
    }
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status =
        engine::BoundedFileReader::read(path, ReplayFormat::kFileLimit, text, whyNot);
    if (status != engine::BoundedFileReader::Status::eOk) {
        warn("cannot read the replay " + path + ": " + (whyNot.empty() ? "no such file" : whyNot));
        return false;
    }
    auto log = std::make_unique<ReplayLog>();
    std::string error;
    if (!ReplayFormat::parse(text, *log, error)) {
        warn("replay " + path + ": " + error);
        return false;
    }
    // Only what the recording says: its seed, its ads and its sound choices, headless.
    m_options.seed = log->seed;
    m_options.adsBehaviour = log->adsMode;
    m_options.generator = log->generator;
    m_options.soundOn = log->soundOn;
    m_options.musicOn = log->musicOn;
    m_options.headless = true;
    if (m_options.dataDirectory.empty()) {
        // Never the player's own game: a folder of its own under the data folder.
        m_options.dataDirectory = engine::FileUtils::shared().getWritablePath() + kPlaybackFolder;
        m_clearPlaybackFolder = true;
    }
    m_replay = std::move(log);
    return true;
}

bool Program::fillPlaybackFolder(const std::string& folder) {
    std::error_code error;
    if (m_clearPlaybackFolder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.path().filename() != DataFolderLock::kFileName) {
                std::filesystem::remove_all(entry.path(), error);
            }
        }
    }
    if (error || !putGameFile(folder + SaveFile::kFileName, m_replay->startSave) ||
        !putGameFile(folder + engine::SettingsStore::kFileName, m_replay->startSettings)) {
        warn("cannot prepare the playback folder " + folder);
        return false;
    }
    return true;
}

int Program::runReplay() {
    ReplayPlayer player([this](int frames) { tickFrames(frames); },
                        [this](const ReplayEvent& event) { deliverReplayEvent(event); },
                        [] { return StopSignals::stopRequested(); });
    const bool finished = player.play(*m_replay);
    reportStopSignal();
    if (!m_options.screenshotPath.empty()) {
        m_platform->renderFrame();
    }
    const bool shot = writeScreenshot();
    int score = 0;
    if (auto* scene = dynamic_cast<GameScene*>(engine::Director::shared().getRunningScene())) {
        if (const GameLayer* layer = scene->getGameLayer()) {
            score = layer->getDataManager().getCurrScore();
        }
    }
    const std::string where = "fusecell: replay " + m_options.replayPath + ": tick " +
                              std::to_string(player.ticks()) + ", score " + std::to_string(score);
    if (!finished) {
        say(where + ", stopped before its end");
        return 1;
    }
    if (!m_replay->ended) {
        say(where + ", the recording has no end: nothing to compare");
        return shot ? 0 : 1;
    }
    const std::optional<std::string> saved =
        readGameFile(engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName);
    if (saved != m_replay->finalSave) {
        say(where + ", data.sav differs from the recording");
        return 1;
    }
    say(where + ", data.sav matches the recording");
    return shot ? 0 : 1;
}

void Program::deliverReplayEvent(const ReplayEvent& event) {
    engine::Director& director = engine::Director::shared();
    FuseCellApplication* application = FuseCellApplication::instance();
    switch (event.kind) {
    case ReplayEvent::Kind::eBackground:
        application->applicationDidEnterBackground();
        return;
    case ReplayEvent::Kind::eForeground:
        application->applicationWillEnterForeground();
        return;
    case ReplayEvent::Kind::eResize:
        director.setFrameSize({static_cast<float>(event.width), static_cast<float>(event.height)});
        return;
    case ReplayEvent::Kind::eInput:
        break;
    }
    engine::EventDispatcher& dispatcher = director.getEventDispatcher();
    const engine::InputEvent& input = event.input;
    switch (input.kind) {
    case engine::InputEvent::Kind::eTouchBegan:
        dispatcher.dispatchTouchBegan(input.finger, input.location);
        break;
    case engine::InputEvent::Kind::eTouchMoved:
        dispatcher.dispatchTouchMoved(input.finger, input.location);
        break;
    case engine::InputEvent::Kind::eTouchEnded:
        dispatcher.dispatchTouchEnded(input.finger, input.location);
        break;
    case engine::InputEvent::Kind::eTouchCancelled:
        dispatcher.dispatchTouchCancelled(input.finger, input.location);
        break;
    case engine::InputEvent::Kind::eKeyPressed:
    case engine::InputEvent::Kind::eKeyReleased:
        dispatcher.dispatchKey(input.key, input.kind == engine::InputEvent::Kind::eKeyPressed);
        break;
    }
}

void Program::startRecording() {
    if (m_replay || !m_dataWritable) {
        return;
    }
    ReplayLog start;
    start.seed = m_seed;
    start.adsMode = m_options.adsBehaviour;
    start.generator = m_options.generator == "varek" ? "varek" : "lomir";
    start.soundOn = m_options.soundOn;
    start.musicOn = m_options.musicOn;
    const engine::Size frame = engine::Director::shared().getFrameSize();
    start.frameWidth = static_cast<int>(frame.width);
    start.frameHeight = static_cast<int>(frame.height);
    start.startSave = m_startSave;
    start.startSettings = m_startSettings;
    auto recorder = std::make_unique<ReplayRecorder>();
    const std::string folder = engine::FileUtils::shared().getWritablePath() + kReplayFolder;
    if (!recorder->start(folder, ReplayRecorder::fileName(std::time(nullptr), ::getpid()), start)) {
        // Nothing to say: the run is played the same, only not recorded.
        return;
    }
    m_recorder = std::move(recorder);
    ReplayRecorder* recording = m_recorder.get();
    engine::Director::shared().getEventDispatcher().setInputObserver(
        [recording](const engine::InputEvent& input) { recording->recordInput(input); });
}

void Program::finishRecording() {
    if (!m_recorder) {
        return;
    }
    engine::Director::shared().getEventDispatcher().setInputObserver(nullptr);
    m_recorder->finish(
        readGameFile(engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName));
    m_recorder.reset();
}
