// A game-core fixture for the tests of one data file: the notices the player is told are heard,
// and whole files are written and read as bytes.
#pragma once

#include "support/GameCoreTest.h"

#include <string>
#include <vector>

namespace testsupport {

class DataFileTest : public GameCoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void write(const std::string& path, const std::string& bytes);
    static std::string read(const std::string& path);

    // What the player was told, in order.
    std::vector<std::string> notices;
};

} // namespace testsupport
