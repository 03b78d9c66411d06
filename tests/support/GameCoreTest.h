// A test fixture that gives game-core code a clean, private world: a temporary writable
// directory and settings file, a seeded generator, silent recorded audio, an empty Java bridge
// and event bus, and a fresh GameManager.
#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

class GameCoreTest : public ::testing::Test {
protected:
    static constexpr unsigned kSeed = 20261222u;

    void SetUp() override;
    void TearDown() override;

    // The writable directory of this test, ending with '/'.
    const std::string& dataDir() const { return m_dataDir.path(); }
    // The audio backend installed for this test.
    engine::RecordingAudioBackend& audio() { return *m_audio; }

private:
    TempDirectory m_dataDir;
    engine::RecordingAudioBackend* m_audio = nullptr;
};

} // namespace testsupport
