// The balance file: the committed default is the built-in table, a table survives being
// written and read, and every kind of bad file is refused with the file, the key and the fault.
#include "state/BalanceFile.h"

#include "support/SpecialFile.h"
#include "support/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using Json = nlohmann::json;

// Finds a file from where this source was compiled: the three parent_path calls strip the file
// name, then state, then tests, which leaves the repository root. Moving this test to another
// depth means changing the number of calls.
std::string repositoryFile(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / name)
        .string();
}

std::string readWhole(const std::string& path) {
    // Binary mode keeps the line endings as they are on disk, which a word for word comparison
    // needs. A file that cannot be opened reads as an empty string, so the comparison fails
    // instead of the read.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A table unlike the built-in one in every field.
BalanceTable everyFieldChanged() {
    // Each value must also stay inside the range the parser accepts, or the round trip below would
    // be refused: the guarantee of 6, for one, is the highest allowed.
    BalanceTable table;
    table.lomir.shapeWeightsStart = {1, 2, 3, 4, 5};
    table.lomir.shapeWeightsEnd = {6, 7, 8, 9, 10};
    table.lomir.shapeRampMBlocks = 3;
    table.lomir.squareFromMBlocks = 0;
    for (std::size_t row = 0; row < 6; ++row) {
        // The last weight is the row's own index, from {1, 0, 2, 0, 3, 0} to {1, 0, 2, 0, 3, 5},
        // so rows read in the wrong order would not compare equal. The other weights keep every
        // row's sum above 0.
        table.lomir.numberWeights[row] = {1, 0, 2, 0, 3, static_cast<int>(row)};
    }
    table.lomir.sixFadeMBlocks = 7;
    table.varek.numberWeights = {9, 8, 7, 6, 5, 4};
    table.varek.guaranteedNumbersUpTo = 6;
    table.scoring.mBonus = 75;
    table.scoring.comboPercent = 250;
    table.scoring.giftCountToOpen = 9;
    return table;
}

TEST(BalanceFileTest, TheCommittedDefaultIsTheBuiltInTableWordForWord) {
    const std::string path = repositoryFile("res/balance.json");
    // Compares the text, not just the values, so a change to the built-in table or to the layout
    // toText writes needs the committed file changed with it.
    EXPECT_EQ(readWhole(path), BalanceFile::toText(BalanceTable::builtIn()));
    // Starts from a table that differs everywhere, so a key that load failed to store would still
    // hold its changed value and show up in the comparison.
    BalanceTable read = everyFieldChanged();
    std::string error;
    ASSERT_TRUE(BalanceFile::load(path, read, error)) << error;
    EXPECT_TRUE(read == BalanceTable::builtIn());
}

TEST(BalanceFileTest, ATableSurvivesBeingWrittenAndRead) {
    const BalanceTable changed = everyFieldChanged();
    // If the two tables were equal, a parse that stored nothing could pass unnoticed.
    ASSERT_TRUE(changed != BalanceTable::builtIn());
    BalanceTable read;
    std::string error;
    ASSERT_TRUE(BalanceFile::parse(BalanceFile::toText(changed), "t.json", read, error)) << error;
    EXPECT_TRUE(read == changed);
}

// The built-in file's document with one change made to it.
std::string defaultWith(const std::function<void(Json&)>& change) {
    // Starting from a complete, valid document means the one change is the only thing there is to
    // refuse. A Json object holds a key only once, so the duplicate key case has to be written as
    // raw text, as do the cases that are not valid JSON.
    Json document = Json::parse(BalanceFile::toText(BalanceTable::builtIn()));
    change(document);
    return document.dump(2);
}

TEST(BalanceFileTest, ABadFileIsRefusedWithItsKeyAndFault) {
    // Each error is the start of the expected message. The path in it counts list positions from
    // 0, so numberWeights[5][2] is the third weight of the sixth row. Limits are tried just
    // outside the range, such as 1001 for a weight and 7 for the guarantee, and one weight is the
    // largest 64-bit unsigned value, which must be reported as written and not wrapped into range.
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"not JSON", "{\"lomir\": ", "b.json: not valid JSON: "},
        {"an empty file", "", "b.json: not valid JSON: "},
        {"not an object", "[1, 2]", "b.json: must hold one JSON object"},
        {"a key written twice", R"({"lomir": {}, "lomir": {}})", "b.json: duplicate field"},
        {"an unknown top key", defaultWith([](Json& d) { d["lomirr"] = 1; }),
         "b.json: lomirr is not a key of the balance file"},
        {"an unknown inner key", defaultWith([](Json& d) {
             // All the required keys are still there, so the fault reported is the extra key and
             // not a missing one.
             d["lomir"]["shapeWeights"] = Json::array({1, 2, 3, 4, 5});
         }),
         "b.json: lomir.shapeWeights is not a key of the balance file"},
        {"a missing section", defaultWith([](Json& d) { d.erase("scoring"); }),
         "b.json: scoring is missing"},
        {"a missing key", defaultWith([](Json& d) { d["lomir"].erase("sixFadeMBlocks"); }),
         "b.json: lomir.sixFadeMBlocks is missing"},
        {"a section that is not an object", defaultWith([](Json& d) { d["varek"] = 3; }),
         "b.json: varek must be an object"},
        {"a string for a number", defaultWith([](Json& d) { d["scoring"]["mBonus"] = "50"; }),
         "b.json: scoring.mBonus must be a whole number from 0 to 100000, not \"50\""},
        {"a fraction", defaultWith([](Json& d) { d["scoring"]["comboPercent"] = 99.5; }),
         "b.json: scoring.comboPercent must be a whole number from 0 to 1000, not 99.5"},
        {"a boolean", defaultWith([](Json& d) { d["lomir"]["shapeRampMBlocks"] = true; }),
         "b.json: lomir.shapeRampMBlocks must be a whole number from 1 to 100, not true"},
        {"a negative weight", defaultWith([](Json& d) { d["lomir"]["shapeWeightsStart"][3] = -4; }),
         "b.json: lomir.shapeWeightsStart[3] must be a whole number from 0 to 1000, not -4"},
        {"a weight too large",
         defaultWith([](Json& d) { d["lomir"]["numberWeights"][5][2] = 1001; }),
         "b.json: lomir.numberWeights[5][2] must be a whole number from 0 to 1000, not 1001"},
        {"a number past every integer type",
         defaultWith([](Json& d) { d["varek"]["numberWeights"][1] = 18446744073709551615u; }),
         "b.json: varek.numberWeights[1] must be a whole number from 0 to 1000, not "
         "18446744073709551615"},
        {"all shape weights zero", defaultWith([](Json& d) {
             // Each 0 is a legal weight by itself; only the check over the whole list refuses
             // this.
             d["lomir"]["shapeWeightsEnd"] = Json::array({0, 0, 0, 0, 0});
         }),
         "b.json: lomir.shapeWeightsEnd must have a weight above 0"},
        {"a number row all zero", defaultWith([](Json& d) {
             // One empty row is enough to refuse the file, even though the other five can still be
             // drawn from.
             d["lomir"]["numberWeights"][2] = Json::array({0, 0, 0, 0, 0, 0});
         }),
         "b.json: lomir.numberWeights[2] must have a weight above 0"},
        {"a list too short", defaultWith([](Json& d) {
             // Three legal weights where six are needed: the length is a fault of its own,
             // reported for the list and not for one entry.
             d["varek"]["numberWeights"] = Json::array({7, 6, 5});
         }),
         "b.json: varek.numberWeights must be a list of 6 whole numbers"},
        {"rows that are not a list", defaultWith([](Json& d) { d["lomir"]["numberWeights"] = 5; }),
         "b.json: lomir.numberWeights must be a list of 6 rows, one for each highest number made"},
        {"a ramp of no M blocks", defaultWith([](Json& d) { d["lomir"]["shapeRampMBlocks"] = 0; }),
         "b.json: lomir.shapeRampMBlocks must be a whole number from 1 to 100, not 0"},
        {"a gift that never opens",
         defaultWith([](Json& d) { d["scoring"]["giftCountToOpen"] = 0; }),
         "b.json: scoring.giftCountToOpen must be a whole number from 1 to 100, not 0"},
        {"a guarantee past the 6",
         defaultWith([](Json& d) { d["varek"]["guaranteedNumbersUpTo"] = 7; }),
         "b.json: varek.guaranteedNumbersUpTo must be a whole number from 0 to 6, not 7"},
        {"a Varek deal with no 1", defaultWith([](Json& d) { d["varek"]["numberWeights"][0] = 0; }),
         "b.json: varek.numberWeights[0] (the 1) must be above 0"},
    };
    for (const auto& c : cases) {
        // A fresh changed table for each case, so that neither built-in values nor leftovers from
        // the case before can hide a partial write.
        BalanceTable table = everyFieldChanged();
        std::string error;
        EXPECT_FALSE(BalanceFile::parse(c.text, "b.json", table, error)) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test. It leaves
        // room for the JSON library's own wording after "not valid JSON: ".
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
        // A refused file changes nothing, not even the keys read before the fault.
        EXPECT_TRUE(table == everyFieldChanged()) << c.what;
    }
}

TEST(BalanceFileTest, WhatIsNotAReadableFileIsRefusedByName) {
    testsupport::TempDirectory folder;
    ASSERT_TRUE(testsupport::SpecialFile::make(testsupport::SpecialFile::Kind::eDirectory,
                                               folder.file("folder.json")));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a load that simply opened the path would hang the test.
    ASSERT_TRUE(testsupport::SpecialFile::make(testsupport::SpecialFile::Kind::eFifo,
                                               folder.file("fifo.json")));
    // One byte past the limit is the smallest size that must be refused. A sparse file has that
    // size without its contents being written.
    ASSERT_TRUE(testsupport::SpecialFile::makeSparse(folder.file("huge.json"),
                                                     BalanceFile::kFileLimit + 1));
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder.file("missing.json"), folder.file("missing.json") + ": no such file"},
        {folder.file("folder.json"),
         folder.file("folder.json") + ": cannot be read: not a regular file"},
        {folder.file("fifo.json"),
         folder.file("fifo.json") + ": cannot be read: not a regular file"},
        {folder.file("huge.json"), folder.file("huge.json") + ": larger than 64 KiB"},
    };
    for (const auto& c : cases) {
        BalanceTable table;
        std::string error;
        EXPECT_FALSE(BalanceFile::load(c.path, table, error)) << c.path;
        // The message has to start with the full path, so the player can tell which file was
        // refused.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

} // namespace
