// The audio facade and the recording backend: every call reaches the installed backend, ids and
// states follow play, pause, resume, stop and finish.
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioBackend;
using engine::AudioEngine;
using engine::RecordingAudioBackend;

// Checks that the static audio facade hands its calls to whichever backend is installed, and how
// the silent backends keep track of sounds. The fixture installs a recording backend and keeps a
// plain pointer to it, so a test can act through the facade and then look at the calls or end a
// sound from the backend's side. The installed backend is global state and is taken out again
// after each test. The tests without the fixture use backends directly and never install them.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer has to be taken before the move, which leaves the local owner empty. From
        // then on the facade owns the backend, and the pointer is good only as long as this
        // backend stays installed.
        recorder = backend.get();
        AudioEngine::setBackend(std::move(backend));
    }
    // Takes this test's recorder and its list of calls out of the facade, so the next test does
    // not begin with them.
    void TearDown() override { AudioEngine::setBackend(nullptr); }

    // Shortens each recorded call to its name and id, such as play 1. Path, loop and volume are
    // left out and have to be checked on the calls themselves.
    std::vector<std::string> ops() const {
        std::vector<std::string> names;
        for (const RecordingAudioBackend::Call& call : recorder->calls()) {
            names.push_back(call.op + " " + std::to_string(call.id));
        }
        return names;
    }

    // Not owned. A test that installs another backend has to change this as well, since ops reads
    // through it.
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(AudioEngineTest, EveryOperationReachesTheInstalledBackend) {
    const int id = AudioEngine::play("res/Sounds/combo_1.mp3", true, 0.5f);
    AudioEngine::setVolume(id, 0.25f);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::stop(id);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();

    // The id of a call on all sounds is the one to be spared; 0 means none, as ids begin at 1.
    // These three are recorded although the only sound was stopped before them, so the facade does
    // not filter calls by state.
    EXPECT_EQ(ops(),
              (std::vector<std::string>{"play 1", "setVolume 1", "pause 1", "resume 1", "stop 1",
                                        "pauseAll 0", "resumeAll 0", "stopAll 0"}));
    const RecordingAudioBackend::Call& play = recorder->calls()[0];
    EXPECT_EQ(play.path, "res/Sounds/combo_1.mp3");
    EXPECT_TRUE(play.loop);
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    // The second call is setVolume. Its new value is kept with that call and does not alter the
    // volume recorded for play.
    EXPECT_FLOAT_EQ(recorder->calls()[1].volume, 0.25f);
}

TEST_F(AudioEngineTest, PlayDefaultsToOnceAtFullVolume) {
    AudioEngine::play("res/Sounds/ui_click.mp3");

    ASSERT_EQ(recorder->calls().size(), 1u);
    EXPECT_FALSE(recorder->calls()[0].loop);
    EXPECT_FLOAT_EQ(recorder->calls()[0].volume, 1.0f);
}

TEST_F(AudioEngineTest, IdsStartAtOneAndAreNeverReused) {
    const int first = AudioEngine::play("a.mp3");
    AudioEngine::stop(first);
    const int second = AudioEngine::play("b.mp3");
    // Neither a single stop nor stopping all sets the count back. An old id kept by a caller can
    // therefore never act on a newer sound.
    AudioEngine::stopAll();
    const int third = AudioEngine::play("c.mp3");

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 3);
    EXPECT_EQ(recorder->playedPaths(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(AudioEngineTest, StatesFollowTheLifeOfAnId) {
    const int id = AudioEngine::play("a.mp3");
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePlaying);

    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePaused);

    AudioEngine::resume(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePlaying);

    AudioEngine::stop(id);
    // A stopped id is forgotten, so it gives the same answer as an id that never existed. There is
    // no state of its own for stopped.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStateError);
}

TEST_F(AudioEngineTest, AFinishedSoundIsForgotten) {
    const int id = AudioEngine::play("a.mp3");

    // Called on the recorder, as the facade has no such operation: this plays the part of a sound
    // that reaches its end.
    recorder->finish(id);

    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStateError);
    // Finishing is the sound's doing, not a call.
    EXPECT_EQ(ops(), (std::vector<std::string>{"play 1"}));
}

TEST_F(AudioEngineTest, UnknownIdsStayUnknown) {
    // Ids start at 1, so 0 belongs to no sound and callers can use it for none.
    EXPECT_EQ(AudioEngine::getState(0), AudioEngine::kStateError);
    EXPECT_EQ(AudioEngine::getState(99), AudioEngine::kStateError);

    // Pausing or resuming an unknown id must not create an entry for it; otherwise 99 would have a
    // state afterwards.
    AudioEngine::pause(99);
    AudioEngine::resume(99);

    EXPECT_EQ(AudioEngine::getState(99), AudioEngine::kStateError);
}

TEST_F(AudioEngineTest, AllOperationsActOnEveryKnownId) {
    const int first = AudioEngine::play("a.mp3");
    const int second = AudioEngine::play("b.mp3", true);
    // Paused alone first, so that one sound is already paused when all are.
    AudioEngine::pause(first);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStatePaused);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStatePaused);

    // The backend does not remember who paused a sound: the one paused by itself starts again
    // along with the rest. To keep a sound paused, its id has to be passed as the one to spare.
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStatePlaying);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStatePlaying);

    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(first), AudioEngine::kStateError);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::kStateError);
}

TEST_F(AudioEngineTest, VolumeChangesDoNotChangeTheState) {
    const int id = AudioEngine::play("a.mp3");
    // Paused on purpose: for a playing sound, a volume change that wrongly started it again would
    // not show.
    AudioEngine::pause(id);

    AudioEngine::setVolume(id, 0.4f);

    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePaused);
}

TEST_F(AudioEngineTest, ClearingCallsKeepsTheStates) {
    const int id = AudioEngine::play("a.mp3");

    // The list of calls and the table of states are separate. A test can drop the calls of its
    // setup and still use the sounds begun there.
    recorder->clearCalls();

    EXPECT_TRUE(recorder->calls().empty());
    EXPECT_TRUE(recorder->playedPaths().empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::kStatePlaying);
}

TEST_F(AudioEngineTest, RemovingTheBackendFallsBackToAFreshRecordingOne) {
    AudioEngine::play("a.mp3");

    AudioEngine::setBackend(nullptr);
    // The old recorder is no longer installed, so the pointer is cleared rather than left for a
    // later use by mistake.
    recorder = nullptr;

    // The cast gives null if the fallback is of another type, and the ASSERT then stops the test
    // before the pointer is used.
    auto* fallback = dynamic_cast<RecordingAudioBackend*>(&AudioEngine::backend());
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->calls().empty());
    // Begins at 1 again: the ids are counted by the backend, not by the facade, so an id means
    // nothing after a change of backend.
    EXPECT_EQ(AudioEngine::play("b.mp3"), 1);
    EXPECT_EQ(fallback->playedPaths(), (std::vector<std::string>{"b.mp3"}));
}

TEST_F(AudioEngineTest, ANewBackendTakesOverFromTheOldOne) {
    AudioEngine::play("a.mp3");
    auto replacement = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* second = replacement.get();

    AudioEngine::setBackend(std::move(replacement));
    // The pointer follows the change, since the first recorder is not the installed one any more.
    recorder = second;
    AudioEngine::play("b.mp3");

    EXPECT_EQ(&AudioEngine::backend(), second);
    // The new backend knows of b.mp3 only; calls made before the change are not passed on to it.
    EXPECT_EQ(second->playedPaths(), (std::vector<std::string>{"b.mp3"}));
}

// The program's backend without a sound device: ids as usual, but a one-shot sound is over at
// once and only loops that are still on are remembered, so a long run keeps nothing.
TEST(SilentAudioBackendTest, OnlyLoopsThatAreStillOnAreKept) {
    engine::SilentAudioBackend silent;
    // Each one-shot gets the next id, 1 to 1000, yet none is kept. With an entry for each tap, the
    // table would grow for as long as the program runs.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(silent.play("tap.mp3", false, 1.0f), i + 1);
    }
    EXPECT_EQ(silent.trackedCount(), 0u);
    EXPECT_EQ(silent.getState(1000), AudioEngine::kStateError);

    // Loops do not end by themselves, so these two are remembered until they are stopped.
    const int music = silent.play("music.mp3", true, 0.4f);
    const int countUp = silent.play("count.ogg", true, 1.0f);
    EXPECT_EQ(silent.getState(music), AudioEngine::kStatePlaying);
    silent.pause(music);
    EXPECT_EQ(silent.getState(music), AudioEngine::kStatePaused);
    silent.resumeAll(0);
    EXPECT_EQ(silent.getState(music), AudioEngine::kStatePlaying);
    // Pauses both loops, as 0 spares none. Just the second is resumed after it, so the music is
    // still paused from here on.
    silent.pauseAll(0);
    EXPECT_EQ(silent.getState(countUp), AudioEngine::kStatePaused);
    silent.resume(countUp);
    EXPECT_EQ(silent.getState(countUp), AudioEngine::kStatePlaying);

    silent.stop(countUp);
    EXPECT_EQ(silent.getState(countUp), AudioEngine::kStateError);
    // The one left is the paused music: a paused loop still counts as on and has to be remembered
    // so that it can be resumed.
    EXPECT_EQ(silent.trackedCount(), 1u);
    silent.stopAll(0);
    EXPECT_EQ(silent.trackedCount(), 0u);
    EXPECT_EQ(silent.getState(music), AudioEngine::kStateError);
}

// The music lives through what the sound switch and the result screen do to every other
// sound: each silent backend leaves the spared id exactly as it was.
TEST(AudioBackendSparingTest, TheOperationsOnAllLeaveTheSparedIdAlone) {
    // Runs the same steps on both backends, so a test that records calls sees the same states as a
    // program without a sound device.
    std::vector<std::unique_ptr<AudioBackend>> backends;
    backends.push_back(std::make_unique<RecordingAudioBackend>());
    backends.push_back(std::make_unique<engine::SilentAudioBackend>());
    for (const std::unique_ptr<AudioBackend>& backend : backends) {
        SCOPED_TRACE(dynamic_cast<RecordingAudioBackend*>(backend.get()) ? "recording" : "silent");
        const int music = backend->play("music.ogg", true, 0.4f);
        const int countUp = backend->play("count.ogg", true, 1.0f);

        backend->pauseAll(music);
        EXPECT_EQ(backend->getState(music), AudioEngine::kStatePlaying);
        EXPECT_EQ(backend->getState(countUp), AudioEngine::kStatePaused);

        // Paused by its own id first. Sparing means left as it is, not kept playing, so resuming
        // the others must not start it.
        backend->pause(music);
        backend->resumeAll(music);
        EXPECT_EQ(backend->getState(music), AudioEngine::kStatePaused);
        EXPECT_EQ(backend->getState(countUp), AudioEngine::kStatePlaying);

        // Playing again before the last step, so stopAll has a live sound to spare while the other
        // is dropped.
        backend->resume(music);
        backend->stopAll(music);
        EXPECT_EQ(backend->getState(music), AudioEngine::kStatePlaying);
        EXPECT_EQ(backend->getState(countUp), AudioEngine::kStateError);
    }
}

TEST_F(AudioEngineTest, TheSparedIdIsRecorded) {
    // No sound has these ids. They differ from call to call, so a number that was dropped, fixed
    // or taken from another call would show in the list.
    AudioEngine::stopAll(3);
    AudioEngine::pauseAll(4);
    AudioEngine::resumeAll(5);

    EXPECT_EQ(ops(), (std::vector<std::string>{"stopAll 3", "pauseAll 4", "resumeAll 5"}));
}

} // namespace
