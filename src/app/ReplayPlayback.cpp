// Plays a recorded run back in the running game and checks what it left.
#include "app/ReplayPlayback.h"

#include "app/AppOptions.h"
#include "app/Console.h"
#include "app/GameFile.h"
#include "app/PlaybackFolder.h"
#include "app/StopSignals.h"
#include "engine/scene/Director.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/FuseCellApplication.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"
#include "state/BalanceFile.h"
#include "state/SaveFile.h"

#include <optional>

// Plays a recorded run through the live game and turns the outcome into an exit status. load()
// parses the recording and overwrites the caller's options with the recorded ones, fillFolder()
// then writes the starting save and settings, and play() hands ticks to the caller's function
// while sending recorded events to the application and the director. report() comes last, since it
// relies on the tick count play() stored and on the save the run left on disk. The parsed log, the
// replay's path and the flag that the folder may be emptied are shared by these steps.
bool ReplayPlayback::load(AppOptions& options) {
    if (!options.scriptPath.empty()) {
        Console::warn("--replay and --script do not go together: each plays a whole run");
        return false;
    }
    if (!readLog(options.replayPath)) {
        return false;
    }
    // When the recording carries no balance, the parse is skipped and m_balance keeps its
    // default-constructed table.
    std::string balanceError;
    if (m_log.balance &&
        !BalanceFile::parse(*m_log.balance, "its balance", m_balance, balanceError)) {
        // Played by any other table, the run would go its own way: refused rather than wrong.
        Console::warn("replay " + options.replayPath + ": " + balanceError);
        return false;
    }
    m_path = options.replayPath;
    // This has to precede the folder step below, because it decides m_clearFolder. Until here a
    // failed load leaves the options untouched; a failure after it returns with them already
    // changed.
    takeOptions(options);
    std::string why;
    // Before the data folder is made, probed and locked: all of that happens in this folder.
    if (m_clearFolder &&
        !PlaybackFolder::make(engine::FileUtils::shared().getWritablePath(), why)) {
        Console::warn("cannot play the replay: " + why);
        return false;
    }
    return true;
}

bool ReplayPlayback::readLog(const std::string& path) {
    std::string text;
    std::string whyNot;
    const engine::BoundedFileReader::Status status =
        engine::BoundedFileReader::read(path, ReplayFormat::kFileLimit, text, whyNot);
    if (status != engine::BoundedFileReader::Status::eOk) {
        // An empty reason from the reader is worded as a missing file; otherwise its own reason is
        // printed.
        Console::warn("cannot read the replay " + path + ": " +
                      (whyNot.empty() ? "no such file" : whyNot));
        return false;
    }
    std::string error;
    if (!ReplayFormat::parse(text, m_log, error)) {
        Console::warn("replay " + path + ": " + error);
        return false;
    }
    return true;
}

// Recorded values replace whatever the options held, so a seed given on the command line does not
// survive.
void ReplayPlayback::takeOptions(AppOptions& options) {
    // Only what the recording says: its seed, its ads and its sound choices, headless.
    options.seed = m_log.seed;
    options.adsBehaviour = m_log.adsMode;
    options.generator = m_log.generator;
    options.soundOn = m_log.soundOn;
    options.musicOn = m_log.musicOn;
    options.headless = true;
    if (options.dataDirectory.empty()) {
        // Never the player's own game: a folder of its own under the data folder.
        options.dataDirectory =
            PlaybackFolder::pathIn(engine::FileUtils::shared().getWritablePath());
        // Set only when no data directory was given, so a folder the user named is never emptied
        // by fillFolder().
        m_clearFolder = true;
    }
}

// The file names are appended directly, so `folder` must already end with a separator.
bool ReplayPlayback::fillFolder(const std::string& folder) const {
    const std::string save = folder + SaveFile::kFileName;
    const std::string settings = folder + engine::SettingsStore::kFileName;
    // Both targets are checked before anything is emptied or written, so a refusal here leaves the
    // folder as it was.
    for (const std::string& gameFile : {save, settings}) {
        if (PlaybackFolder::isPlayedFile(gameFile, m_path)) {
            // Writing the recorded file there would take the replay away.
            Console::warn("cannot play the replay " + m_path + ": it is the " + gameFile +
                          " the playback starts from; copy it elsewhere and play the copy");
            return false;
        }
    }
    std::string why;
    if (m_clearFolder && !PlaybackFolder::empty(folder, m_path, why)) {
        Console::warn("cannot prepare the playback folder: " + why);
        return false;
    }
    // The save goes first and a failure skips the settings, so a false result can leave the folder
    // partly filled.
    if (!GameFile::put(save, m_log.startSave) || !GameFile::put(settings, m_log.startSettings)) {
        Console::warn("cannot prepare the playback folder " + folder);
        return false;
    }
    return true;
}

bool ReplayPlayback::play(const TickFunction& tick) {
    ReplayPlayer player(
        tick, [](const ReplayEvent& event) { deliver(event); },
        [] { return StopSignals::stopRequested(); });
    const bool finished = player.play(m_log);
    // Stored even when a stop signal cut the run short, so report() can name the tick it reached.
    m_ticks = player.ticks();
    return finished;
}

// Returns 0 only for a finished run whose screenshot succeeded and whose save matches, or whose
// recording has no end to compare with. With path run.rep, 1200 ticks and a score of 350, the line
// begins "fusecell: replay run.rep: tick 1200, score 350".
int ReplayPlayback::report(bool finished, bool screenshotWritten) const {
    const std::string where = "fusecell: replay " + m_path + ": tick " + std::to_string(m_ticks) +
                              ", score " + std::to_string(runningScore());
    if (!finished) {
        Console::say(where + ", stopped before its end");
        return 1;
    }
    if (!m_log.ended) {
        Console::say(where + ", the recording has no end: nothing to compare");
        return screenshotWritten ? 0 : 1;
    }
    // The writable path is asked for at this moment, so it must still name the folder the run was
    // played in.
    const std::optional<std::string> saved =
        GameFile::read(engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName);
    // Contents are compared whole, so one differing byte is enough for status 1, whatever became
    // of the screenshot.
    if (saved != m_log.finalSave) {
        Console::say(where + ", data.sav differs from the recording");
        return 1;
    }
    Console::say(where + ", data.sav matches the recording");
    return screenshotWritten ? 0 : 1;
}

// The score of the game on the screen; 0 when no game is.
int ReplayPlayback::runningScore() {
    // The cast gives null both when no scene is running and when the scene is of another type, and
    // either way the score falls through to 0.
    if (auto* scene = dynamic_cast<GameScene*>(engine::Director::shared().getRunningScene())) {
        if (const GameLayer* layer = scene->getGameLayer()) {
            return layer->getDataManager().getCurrScore();
        }
    }
    return 0;
}

void ReplayPlayback::deliver(const ReplayEvent& event) {
    // Fetched anew for each event; background and foreground events call through it, so the
    // application must exist before play() starts.
    FuseCellApplication* application = FuseCellApplication::instance();
    switch (event.kind) {
    case ReplayEvent::Kind::eBackground:
        application->applicationDidEnterBackground();
        return;
    case ReplayEvent::Kind::eForeground:
        application->applicationWillEnterForeground();
        return;
    case ReplayEvent::Kind::eResize:
        engine::Director::shared().setFrameSize(
            {static_cast<float>(event.width), static_cast<float>(event.height)});
        return;
    case ReplayEvent::Kind::eInput:
        deliverInput(event.input);
        return;
    }
}

// Feeds the dispatcher directly, keeping the recorded finger with each touch so that overlapping
// touches stay apart.
void ReplayPlayback::deliverInput(const engine::InputEvent& input) {
    engine::EventDispatcher& dispatcher = engine::Director::shared().getEventDispatcher();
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
        // Both key kinds share this call: a press passes true and a release passes false.
        dispatcher.dispatchKey(input.key, input.kind == engine::InputEvent::Kind::eKeyPressed);
        break;
    }
}
