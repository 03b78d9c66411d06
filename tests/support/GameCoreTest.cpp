// A clean, private world for each game-core test.
#include "support/GameCoreTest.h"

#include "common/GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/java/JavaBridge.h"
#include "engine/services/EventBus.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "state/GameStatistics.h"

#include <cstdlib>
#include <memory>

namespace testsupport {

// Points the process-wide services at this test's own directory and known state before the body
// runs, and detaches them afterwards. Settings and statistics open on files inside m_dataDir, both
// generators start from kSeed, and the GameManager is destroyed on both sides, so no instance
// carries over from one test to the next.
void GameCoreTest::SetUp() {
    engine::FileUtils::shared().setWritablePath(m_dataDir.path());
    engine::SettingsStore::shared().open(m_dataDir.file(engine::SettingsStore::kFileName));
    GameStatistics::shared().open(m_dataDir.file(GameStatistics::kFileName));
    engine::Random::shared().seed(kSeed);
    std::srand(kSeed);
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    // std::move below leaves `audio` empty, so the raw pointer that audio() dereferences is taken
    // first.
    m_audio = audio.get();
    engine::AudioEngine::setBackend(std::move(audio));
    engine::JavaBridge::shared().clear();
    engine::EventBus::shared().clear();
    GameManager::destroyInstance();
}

void GameCoreTest::TearDown() {
    GameManager::destroyInstance();
    engine::EventBus::shared().clear();
    engine::JavaBridge::shared().clear();
    engine::AudioEngine::setBackend(nullptr);
    m_audio = nullptr;
    GameStatistics::shared().close();
    engine::SettingsStore::shared().close();
}

} // namespace testsupport
