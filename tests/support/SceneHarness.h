// A running game screen for tests: the real engine, the game's resources and sprite sheets, a
// fixed clock, and a record of every callback, sound and event-bus message with its time.
#pragma once

#include "common/BusMessages.h"
#include "engine/render/RecordingRenderer.h"
#include "support/GameCoreTest.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace testsupport {

// One thing that happened: "sound res/Sounds/mj.mp3", "msg shake_msg", or a name a test gave
// a callback ("onMergeNewNumber 3"), at the time of the tick it happened in.
struct TimedEvent {
    double time;
    std::string what;
};

// Views, effects and whole-game scripts build on this: time only moves through step() and
// advance(), in ticks of kStep, so every assertion about order and timing is exact and the
// same on every machine. An event recorded during a tick carries the time that tick reaches.
class SceneHarness : public GameCoreTest {
protected:
    // The game's frame interval.
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs `ticks` director ticks of kStep.
    void step(int ticks = 1);
    // Runs ticks until at least `seconds` more have passed (a partial tick counts whole).
    void advance(double seconds);
    // Seconds since the start of the test: the ticks run times kStep.
    double now() const { return m_ticks * static_cast<double>(kStep); }
    int ticks() const { return m_ticks; }

    // Records `what` at the current time.
    void record(const std::string& what);
    // A callable that records `what` when called: for callbacks without arguments.
    std::function<void()> recorder(const std::string& what);
    // Records every post of `name` on the event bus as "msg <name>". The harness watches
    // "shake_msg", "gift_rewarded_msg" and BusMessages::kHiScore from the start.
    void watchMessage(const std::string& name);

    // Everything so far, in order (sounds played since the last tick included).
    const std::vector<TimedEvent>& events();
    // The names of events() alone, or of those starting with `prefix`.
    std::vector<std::string> eventNames(const std::string& prefix = std::string());
    // The time of the first event named exactly `what`, or -1 when there was none.
    double timeOf(const std::string& what);
    int countOf(const std::string& what);
    void clearEvents();

    // Draws the scene into the recording renderer and returns what it drew.
    const std::vector<engine::RecordingRenderer::Recorded>& drawFrame();

    engine::Scene* scene = nullptr;

private:
    void collectSounds();

    std::vector<TimedEvent> m_events;
    std::size_t m_soundsSeen = 0;
    int m_ticks = 0;
    engine::RecordingRenderer m_renderer;
    std::vector<std::string> m_savedSearchPaths;
    std::string m_savedResourceRoot;
};

} // namespace testsupport
