// The scene harness: resources, the clock and the event record.
#include "support/SceneHarness.h"

#include "common/BusMessages.h"
#include "common/ResolutionManager.h"
#include "engine/nodes/FontAtlasCache.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/nodes/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/EventBus.h"
#include "engine/services/FileUtils.h"

#include <cmath>
#include <filesystem>

namespace testsupport {

namespace {

// The folders and sheets the game itself sets up at start.
const char* const kSearchPaths[] = {"res",          "res/Block", "res/Common", "res/Font",
                                    "res/GamePlay", "res/Pause", "res/PlayOn", "res/Particle"};
const char* const kSpriteSheets[] = {"res/block.plist", "res/common.plist", "res/playon.plist",
                                     "res/pause.plist", "res/gameplay.plist"};

// Drops the file name, then `support`, then `tests`: /src/tests/support/SceneHarness.cpp gives
// /src.
std::string repositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().string();
}

// Runs at both ends of a test, so a sheet, font or texture loaded by one test is not handed to the
// next from a cache.
void clearCaches() {
    engine::SpriteFrameCache::shared().removeAll();
    engine::FontAtlasCache::shared().removeAll();
    engine::TextureCache::shared().removeAll();
}

// Frame and design size are equal, so the scale is 1136 / 1136 = 1 and one design point is one
// pixel.
void useStandardScreen() {
    engine::Director& director = engine::Director::shared();
    director.setFrameSize({640, 1136});
    director.setDesignResolutionSize({640, 1136}, engine::ResolutionPolicy::eFixedHeight);
    ResolutionManager::getInstance()->setStandarResolution({640, 1136});
}

} // namespace

// The base set-up clears the event bus, so it must run before the watchMessage() calls at the end.
void SceneHarness::SetUp() {
    GameCoreTest::SetUp();
    engine::Director::shared().reset();
    clearCaches();
    engine::FileUtils& files = engine::FileUtils::shared();
    // Saved before anything is overridden or asserted: TearDown() also runs after a failed set-up
    // and restores these values.
    m_savedSearchPaths = files.getSearchPaths();
    m_savedResourceRoot = files.getResourceRoot();
    files.setResourceRoot(repositoryRoot());
    files.setSearchPaths({});
    for (const char* path : kSearchPaths) {
        files.addSearchPath(path);
    }
    useStandardScreen();
    for (const char* sheet : kSpriteSheets) {
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
    }
    scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene);
    // The scene change happens on the first tick; time starts after it.
    engine::Director::shared().tick(0.0f);
    for (const char* message : {"shake_msg", "gift_rewarded_msg", BusMessages::kHiScore}) {
        watchMessage(message);
    }
}

void SceneHarness::TearDown() {
    // The observers capture `this` and go first, so messages posted while the scene is taken down
    // are not recorded.
    engine::EventBus::shared().removeAllObservers(this);
    engine::Director::shared().reset();
    clearCaches();
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setSearchPaths(m_savedSearchPaths);
    files.setResourceRoot(m_savedResourceRoot);
    useStandardScreen();
    GameCoreTest::TearDown();
}

void SceneHarness::step(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        // Sounds played between ticks are collected before the count goes up, so they keep the
        // time already reached.
        collectSounds();
        // Counted before the tick runs, so callbacks inside it see the time it reaches: events of
        // the first tick carry 1/60 s, not 0.
        ++m_ticks;
        engine::Director::shared().tick(kStep);
        collectSounds();
    }
}

void SceneHarness::advance(double seconds) {
    const double end = now() + seconds;
    // A hair of slack so that 0.1 s is 6 ticks, not 7, despite rounding.
    while (now() + 1e-9 < end) {
        step();
    }
}

void SceneHarness::record(const std::string& what) {
    // Sounds that played before this event are stored first, which keeps the record in the order
    // things happened.
    collectSounds();
    m_events.push_back({now(), what});
}

std::function<void()> SceneHarness::recorder(const std::string& what) {
    // The text is copied, so the callable does not depend on the caller's string, but it must not
    // be called after the harness is gone.
    return [this, what] { record(what); };
}

void SceneHarness::watchMessage(const std::string& name) {
    engine::EventBus::shared().addObserver(this, name, [this, name] { record("msg " + name); });
}

void SceneHarness::collectSounds() {
    const std::vector<engine::RecordingAudioBackend::Call>& calls = audio().calls();
    // m_soundsSeen is a cursor into the backend's growing call list, so each call is looked at
    // once and anything but "play" is passed over. If that list were emptied during a test, new
    // sounds would be missed until it outgrew the cursor.
    for (; m_soundsSeen < calls.size(); ++m_soundsSeen) {
        if (calls[m_soundsSeen].op == "play") {
            m_events.push_back({now(), "sound " + calls[m_soundsSeen].path});
        }
    }
}

const std::vector<TimedEvent>& SceneHarness::events() {
    collectSounds();
    return m_events;
}

std::vector<std::string> SceneHarness::eventNames(const std::string& prefix) {
    std::vector<std::string> names;
    for (const TimedEvent& event : events()) {
        // An empty prefix compares equal to everything, so the default returns all names.
        if (event.what.compare(0, prefix.size(), prefix) == 0) {
            names.push_back(event.what);
        }
    }
    return names;
}

double SceneHarness::timeOf(const std::string& what) {
    for (const TimedEvent& event : events()) {
        if (event.what == what) {
            return event.time;
        }
    }
    // The clock starts at 0, so -1 cannot be the time of a real event.
    return -1.0;
}

int SceneHarness::countOf(const std::string& what) {
    int count = 0;
    for (const TimedEvent& event : events()) {
        count += event.what == what ? 1 : 0;
    }
    return count;
}

void SceneHarness::clearEvents() {
    // Sounds already played are taken in first and dropped with the rest; otherwise they would
    // appear as new events later. The clock and the sound cursor are not reset.
    collectSounds();
    m_events.clear();
}

// Drawing does not move the clock. The result refers to the renderer's own list, so copy it to
// compare two frames.
const std::vector<engine::RecordingRenderer::Recorded>& SceneHarness::drawFrame() {
    engine::Director::shared().drawScene(m_renderer);
    return m_renderer.commands();
}

} // namespace testsupport
