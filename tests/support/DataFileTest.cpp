// A game-core fixture for the tests of one data file.
#include "support/DataFileTest.h"

#include "engine/services/Notice.h"

#include <fstream>
#include <iterator>

namespace testsupport {

// Collects the notices raised during a test into a list, and writes and reads whole files in
// binary mode so that no line ending is changed.
void DataFileTest::SetUp() {
    GameCoreTest::SetUp();
    engine::Notice::setSink([this](const std::string& line) { notices.push_back(line); });
}

void DataFileTest::TearDown() {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    engine::Notice::setSink(nullptr);
    GameCoreTest::TearDown();
}

void DataFileTest::write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string DataFileTest::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace testsupport
