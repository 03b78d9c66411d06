// Running game scripts: frames, touches through the engine's dispatcher, screenshots, checks.
#include "app/ScriptRunner.h"

#include "app/ScriptGameView.h"
#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/GameLayer.h"
#include "game/GameScene.h"
#include "state/SaveFile.h"

#include <cmath>
#include <sstream>

namespace {

// Plays a script's steps by sending input to the engine's dispatcher and then running frames so
// the game can react. run walks the steps, runStep picks the action for each, and touch, drag and
// check do the larger ones; a helper that fails fills in the reason and run puts the script's line
// number before it. Frames are run through runFrames, which keeps the count and gives way to a
// stop request. Touch steps share this one id, so a down, its moves and its up belong to the same
// finger even when they are separate steps.
constexpr int kTouchId = engine::EventDispatcher::kMouseTouchId;
// A lifted piece takes half a second to grow to its drag size.
constexpr int kDragSettleFrames = 33;
// analytics.jsonl grows by a line per event; a run reads at most this much of it.
constexpr std::size_t kAnalyticsLimit = 16 * 1024 * 1024;

// Null when the engine plays through another kind of backend; the callers must test for it, since
// without a recording there is nothing to check.
const engine::RecordingAudioBackend* recordedSounds() {
    return dynamic_cast<const engine::RecordingAudioBackend*>(&engine::AudioEngine::backend());
}

// Words a mismatch: "the saved score", "10" and "8" give "the saved score is 8, not 10".
std::string found(const std::string& what, const std::string& expected, const std::string& seen) {
    return what + " is " + seen + ", not " + expected;
}

} // namespace

ScriptRunner::ScriptRunner(ScriptWorld& world) : m_world(world) {}

bool ScriptRunner::run(const Script& script, std::string& failure) {
    if (const engine::RecordingAudioBackend* sounds = recordedSounds()) {
        // Marks the end of the calls made so far, so that checkSound ignores sounds played before
        // the script began.
        m_soundsBefore = sounds->calls().size();
    }
    for (const ScriptStep& step : script.steps()) {
        std::string why;
        // Asked before the step as well as after it, so a request that is already pending sends no
        // input to the game.
        if (m_world.stopRequested()) {
            return stop(step, "before this step", failure);
        }
        if (!runStep(step, why)) {
            failure = "line " + std::to_string(step.line) + ": " + why;
            return false;
        }
        // A step cut short by a stop request did not do what it says (its frames did not all
        // run), so the script cannot have passed, even when this was its last step.
        if (m_world.stopRequested()) {
            return stop(step, "during this step", failure);
        }
    }
    return true;
}

bool ScriptRunner::stop(const ScriptStep& step, const std::string& when, std::string& failure) {
    m_stopped = true;
    failure = "line " + std::to_string(step.line) + ": stopped " + when;
    return false;
}

// Looks for a stop before each frame, so it can return with fewer than `count` run; m_frames
// counts just those that ran. Callers don't learn of the cut here: run asks again after the step.
void ScriptRunner::runFrames(int count) {
    for (int i = 0; i < count && !m_world.stopRequested(); ++i) {
        m_world.runFrame();
        ++m_frames;
    }
}

bool ScriptRunner::runStep(const ScriptStep& step, std::string& failure) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
    case Kind::eTick:
        runFrames(step.count);
        return true;
    case Kind::eWait:
        // Rounds up to whole frames: 0.02 s is about 1.2 frames and runs 2, while 0.5 s runs 30.
        // The small subtraction keeps a quotient a hair above a whole number from costing an extra
        // frame.
        runFrames(static_cast<int>(std::ceil(step.seconds / ScriptWorld::kFrame - 1e-6)));
        return true;
    case Kind::eDown:
    case Kind::eMove:
    case Kind::eUp:
    case Kind::eTap:
        return touch(step, failure);
    case Kind::eDrag:
        return drag(step, failure);
    case Kind::eKey: {
        engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
        const engine::KeyCode key = ScriptStep::keyNamed(step.text);
        // The key stays down for one frame and is released for another, so a key step takes two
        // frames and the game gets a frame to react to each change.
        input.dispatchKey(key, true);
        runFrames(1);
        input.dispatchKey(key, false);
        runFrames(1);
        return true;
    }
    case Kind::eShot:
        // Runs no frame of its own, so the picture shows the state the previous steps left.
        return m_world.writeScreenshot(step.text, failure);
    case Kind::eExpect:
        return check(step.words, failure);
    }
    return false;
}

bool ScriptRunner::touch(const ScriptStep& step, std::string& failure) {
    engine::Vec2 at;
    // Resolved before any input is sent, so a point that names nothing fails the step without
    // touching the game.
    if (!ScriptGameView::pointOf(step.from, at, failure)) {
        return false;
    }
    engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
    // A script's finger is the mouse: what a player's mouse does to the screen, it does.
    input.dispatchMouseUsed();
    using Kind = ScriptStep::Kind;
    if (step.kind == Kind::eDown || step.kind == Kind::eTap) {
        input.dispatchTouchBegan(kTouchId, at);
    } else if (step.kind == Kind::eMove) {
        input.dispatchTouchMoved(kTouchId, at);
    } else {
        input.dispatchTouchEnded(kTouchId, at);
    }
    // Down, move and up take one frame each; a tap takes a second one for its release, at the
    // point found before the press, even if the screen has changed since.
    runFrames(1);
    if (step.kind == Kind::eTap) {
        input.dispatchTouchEnded(kTouchId, at);
        runFrames(1);
    }
    return true;
}

bool ScriptRunner::drag(const ScriptStep& step, std::string& failure) {
    engine::Vec2 from;
    engine::Vec2 to;
    // Both ends are looked up before the finger goes down, so a bad target can't leave a piece
    // lifted, and `to` is the place as it was before the drag.
    if (!ScriptGameView::pointOf(step.from, from, failure) ||
        !ScriptGameView::pointOf(step.to, to, failure)) {
        return false;
    }
    engine::EventDispatcher& input = engine::Director::shared().getEventDispatcher();
    input.dispatchMouseUsed();
    input.dispatchTouchBegan(kTouchId, from);
    runFrames(1);
    for (int i = 1; i <= step.count; ++i) {
        // Runs from 1/count to 1, so the last move reaches `to`: with a count of 4 the moves lie
        // at 0.25, 0.5, 0.75 and 1 of the way. A count of 0 makes no moves and never divides.
        const float t = static_cast<float>(i) / static_cast<float>(step.count);
        input.dispatchTouchMoved(kTouchId, from + (to - from) * t);
        runFrames(1);
    }
    // Stays at `to` for targets other than a cell. A drag with 10 moves then takes 12 frames; onto
    // a cell, with the settling and the correcting move, it takes 46.
    engine::Vec2 drop = to;
    if (step.to.kind == ScriptPoint::Kind::eCell) {
        // Onto a cell means the piece lands there: let it reach its drag size above the
        // finger, then bring its first block over the cell, as a player's eye would.
        runFrames(kDragSettleFrames);
        GameLayer* game = GameScene::runningGameLayer();
        if (game != nullptr && game->fingerForDrop(step.to.column, step.to.row, to, drop)) {
            input.dispatchTouchMoved(kTouchId, drop);
            runFrames(1);
        }
    }
    input.dispatchTouchEnded(kTouchId, drop);
    runFrames(1);
    return true;
}

bool ScriptRunner::check(const std::vector<std::string>& words, std::string& failure) {
    // The words are indexed without a length check, here and in the helpers, so an expect step
    // must carry its subject and all the values that subject needs.
    const std::string& subject = words[0];
    if (subject == "sound" || subject == "nosound") {
        return checkSound(words[1], subject == "sound", failure);
    }
    if (subject == "music") {
        return checkMusic(words[1], failure);
    }
    if (subject == "setting") {
        return checkSetting(words[1], words[2], failure);
    }
    if (subject == "saved") {
        return checkSaved(words, failure);
    }
    if (subject == "analytics") {
        // Joins the remaining words with single spaces, so the text searched for can span several
        // words but can't hold a longer gap.
        std::string text = words[1];
        for (std::size_t i = 2; i < words.size(); ++i) {
            text += " " + words[i];
        }
        return checkAnalytics(text, failure);
    }
    return ScriptGameView::check(words, failure);
}

bool ScriptRunner::checkSound(const std::string& path, bool played, std::string& failure) const {
    const engine::RecordingAudioBackend* sounds = recordedSounds();
    if (sounds == nullptr) {
        failure = "sounds are not recorded in this run";
        return false;
    }
    bool seen = false;
    const auto& calls = sounds->calls();
    // Starts at the mark taken by run and stops at the first match. The one result serves both
    // checks: "sound" fails when nothing matched, "nosound" when something did.
    for (std::size_t i = m_soundsBefore; i < calls.size() && !seen; ++i) {
        seen = calls[i].op == "play" && calls[i].path == path;
    }
    if (seen != played) {
        failure = path + (seen ? " was played" : " was not played");
        return false;
    }
    return true;
}

bool ScriptRunner::checkMusic(const std::string& wanted, std::string& failure) const {
    const engine::RecordingAudioBackend* sounds = recordedSounds();
    if (sounds == nullptr) {
        failure = "sounds are not recorded in this run";
        return false;
    }
    // On means the music's track is playing now; paused, stopped or never started is off.
    const int state = sounds->getState(GameManager::getInstance()->backgroundId);
    const std::string seen = state == engine::AudioEngine::kStatePlaying ? "on" : "off";
    if (seen != wanted) {
        failure = "the music is " + seen;
        return false;
    }
    return true;
}

bool ScriptRunner::checkSetting(const std::string& key, const std::string& value,
                                std::string& failure) {
    engine::SettingsStore& settings = engine::SettingsStore::shared();
    // Tested first, because the getters below are given defaults, and a missing key would
    // otherwise pass a check for "false" or "0".
    if (!settings.hasKey(key)) {
        failure = "the setting " + key + " is not set";
        return false;
    }
    std::string seen;
    // The expected text decides how the setting is read: "true" or "false" reads a bool, other
    // text an int. The comparison is on text, so a stored 5 matches "5" but not "05".
    if (value == "true" || value == "false") {
        seen = settings.getBool(key, false) ? "true" : "false";
    } else {
        seen = std::to_string(settings.getInt(key, 0));
    }
    if (seen != value) {
        failure = found("the setting " + key, value, seen);
        return false;
    }
    return true;
}

bool ScriptRunner::checkSaved(const std::vector<std::string>& words, std::string& failure) {
    // Checks the save on disk, not the game in memory, so it sees only what has been written by
    // now.
    const std::string path = engine::FileUtils::shared().getWritablePath() + SaveFile::kFileName;
    SavedGame game;
    if (SaveFile::read(path, game) != SaveFile::ReadResult::eOk) {
        failure = "there is no readable " + path;
        return false;
    }
    const std::string& field = words[1];
    std::string seen;
    // Right for the single-value fields; a cell check has its column and row here and its symbol
    // two words later. For "saved cell 2 3 M", column 2 and row 3 are read and M is expected.
    std::string expected = words[2];
    if (field == "cell") {
        int column = 0;
        int row = 0;
        std::istringstream(words[2]) >> column;
        std::istringstream(words[3]) >> row;
        seen = ScriptGameView::cellSymbol(game.board(column, row));
        expected = words[4];
    } else if (field == "gameover") {
        seen = game.isGameOver ? "1" : "0";
    } else if (field == "playon") {
        seen = game.alreadySaved ? "1" : "0";
    } else if (field == "score") {
        seen = std::to_string(game.currScore);
    } else if (field == "best") {
        seen = std::to_string(game.hiScore);
    } else {
        // Any field not named above ends up here and is compared with blockMCount.
        seen = std::to_string(game.blockMCount);
    }
    if (seen != expected) {
        failure = found("the saved " + field, expected, seen);
        return false;
    }
    return true;
}

bool ScriptRunner::checkAnalytics(const std::string& text, std::string& failure) {
    const std::string path = engine::FileUtils::shared().getWritablePath() + "analytics.jsonl";
    std::string lines;
    std::string why;
    if (engine::BoundedFileReader::read(path, kAnalyticsLimit, lines, why) !=
        engine::BoundedFileReader::Status::eOk) {
        failure = "no analytics were written to " + path;
        return false;
    }
    // Searches the whole file as one text, with no starting mark like the one for sounds, so lines
    // written before the script began count too.
    if (lines.find(text) == std::string::npos) {
        failure = "no analytics line holds " + text;
        return false;
    }
    return true;
}
