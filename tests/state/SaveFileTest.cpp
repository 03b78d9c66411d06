// The save file: its byte layout, the checkpoint round trip, refused files and the best score.
#include "state/SaveFile.h"

#include "common/BusMessages.h"
#include "common/GameManager.h"
#include "engine/services/AtomicFile.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/EventBus.h"
#include "engine/services/SettingsStore.h"
#include "platform/JavaCallRecorder.h"
#include "platform/NativeUtils.h"
#include "platform/ServiceConfig.h"
#include "state/BlockDataManager.h"
#include "support/FileSizeLimit.h"
#include "support/GameCoreTest.h"
#include "support/LogCapture.h"
#include "support/SpecialFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Rebuilds a little-endian integer one byte at a time, so the result does not depend on the byte
// order of the machine running the tests: 40 E2 01 00 gives 0x0001E240, which is 123456. An offset
// past the end of the string throws from at() instead of reading foreign memory.
int32_t int32At(const std::string& bytes, size_t offset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The step through unsigned char matters where char is signed: 0xFF would otherwise widen
        // to 0xFFFFFFFF and set all the higher bits as well.
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
    }
    // Four FF bytes come back as -1 here, the value an empty cell holds in both its type and its
    // number.
    return static_cast<int32_t>(bits);
}

// Overwrites four bytes in place and leaves the length alone, so a damaged record differs from a
// good one in this one field and is not refused for its size. Negative values go in as two's
// complement: -1 becomes FF FF FF FF.
void setInt32At(std::string& bytes, size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
}

// Gives 0 to 255 and never a negative number, so flags can be compared with plain integers and the
// sum of several bytes is 0 only if each of them is 0.
int byteAt(const std::string& bytes, size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

// Builds a piece in two steps: the slots, rotation and flag go into a source group, and init makes
// the piece from that. Width and height are not set here, yet the record test expects real ones,
// such as 1 by 2 for two slots at rotation 1. Slots that are not listed stay as a new Group has
// them.
Group pieceOf(std::initializer_list<std::pair<int, Block>> slots, int rotation, bool isAds) {
    Group source;
    for (const auto& [slot, block] : slots) {
        source.setBlockAt(block, slot);
    }
    // The rotation and the flag have to be in the source before init is given it; set afterwards,
    // they would not be in the returned piece.
    source.rotation = rotation;
    source.isAds = isAds;
    Group piece;
    piece.init(source);
    return piece;
}

// The cast takes any int without a check, so the caller must pass a number that normal blocks can
// have. Decode refuses a normal block numbered 8, for instance.
Block normal(int num) {
    return Block(eBlockTypeNormal, static_cast<EBlockNum>(num));
}

// A checkpoint in which every field differs from its default and from its neighbours.
SavedGame sampleGame() {
    SavedGame game;
    // The game is marked as still running, so a manager that finds this record resumes it. Tests
    // that need a finished game set the flag on their own copy.
    game.isGameOver = false;
    // The five blocks land in cells 0, 1, 15, 35 and 24 of the record (x * 6 + y), which covers
    // the first and the last cell. Cell 7 stays empty, and the tests use it as their example of an
    // empty cell.
    game.board.addBlockAt(0, 0, normal(1));
    game.board.addBlockAt(0, 1, normal(2));
    game.board.addBlockAt(2, 3, Block(eBlockTypeLine, eBlockNumLine));
    game.board.addBlockAt(5, 5, Block(eBlockTypeGolden, eBlockNumGolden));
    game.board.addBlockAt(4, 0, normal(eBlockNumM));
    game.bonusArea.setBonusGroup(
        pieceOf({{0, normal(1)}, {1, normal(2)}, {2, normal(3)}, {3, normal(4)}}, 0, true));
    // The three queue pieces have one, two and three blocks and the rotations 2, 1 and 3, and only
    // the last has the ads flag, so a mix-up in their order shows in the bytes.
    game.waitingQueueArea.setGroup(0, pieceOf({{0, normal(3)}}, 2, false));
    game.waitingQueueArea.setGroup(1, pieceOf({{0, normal(4)}, {1, normal(5)}}, 1, false));
    game.waitingQueueArea.setGroup(
        2, pieceOf({{0, normal(6)}, {1, normal(1)}, {2, normal(2)}}, 3, true));
    game.alreadySaved = true;
    game.bonusCount = 7;
    game.collectedGroup = 41;
    // 31 is the 36 cells of the board less the five blocks placed above. It is a stored figure set
    // by hand, so it has to be changed along with the blocks if it is to keep matching them.
    game.freeBlockCount = 31;
    game.creatableNum = 6;
    game.currScore = 123456;
    game.hiScore = 654321;
    game.isHiScoreShowed = true;
    game.blockMCount = 3;
    return game;
}

// Raw access to the save file sits beside the real classes: writeRaw puts down bytes that encode
// would not produce, and readRaw shows what a backup left on disk without going through the
// decoder under test.
class SaveFileTest : public testsupport::GameCoreTest {
protected:
    std::string savePath() const { return dataDir() + SaveFile::kFileName; }

    // Binary mode keeps the platform from translating bytes that look like line ends, and
    // truncation makes sure no tail of a longer earlier file remains, which would change the
    // record's length.
    void writeRaw(const std::string& bytes) const {
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // The best score as the settings file on disk holds it.
    int bestInSettingsFile() const {
        // A second store is opened from the disk instead of asking the shared one, so a value that
        // was set in memory but never written is not mistaken for a saved one. A missing key reads
        // as 0.
        engine::SettingsStore onDisk;
        onDisk.open(dataDir() + engine::SettingsStore::kFileName);
        return onDisk.getInt(BlockDataManager::kHiScoreKey, 0);
    }

    // A missing file gives an empty string, so a comparison with an encoded record fails in the
    // ordinary way.
    std::string readRaw() const {
        std::ifstream in(savePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A manager that starts a normal game, resuming the save file if there is one.
    void startGame(BlockDataManager& manager) const {
        // The random type is chosen first so that it is in force when init resumes the saved game
        // or deals a new one.
        manager.setRandomType(eRandomLomir);
        manager.init();
    }
};

// The offsets are written as plain numbers and not taken from SaveFile, so a change of layout
// fails here. Such a change would also make the files players already have unreadable or wrongly
// read.
TEST_F(SaveFileTest, RecordHoldsEveryFieldAtItsOffsetLittleEndian) {
    const std::string bytes = SaveFile::encode(sampleGame());
    // The size adds up as 1 flag byte, 36 cells of 8 bytes (to 289), the gift piece of 48 (to
    // 337), three queue pieces of 48 (to 481), then a flag, six integers, a flag and one last
    // integer: 1 + 24 + 1 + 4 more makes 511.
    ASSERT_EQ(bytes.size(), 511u);

    EXPECT_EQ(byteAt(bytes, 0), 0);
    // Board cells in storage order x * 6 + y, each type then number.
    EXPECT_EQ(int32At(bytes, 1 + 8 * 0), eBlockTypeNormal);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 0 + 4), 1);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 1 + 4), 2);
    // The line block at x 2, y 3 is cell 15, so its type starts at byte 121.
    EXPECT_EQ(int32At(bytes, 1 + 8 * (2 * 6 + 3)), eBlockTypeLine);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 35), eBlockTypeGolden);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 35 + 4), eBlockNumGolden);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 24 + 4), eBlockNumM);
    EXPECT_EQ(int32At(bytes, 1 + 8 * 7), -1) << "an empty cell is -1, -1";
    EXPECT_EQ(int32At(bytes, 1 + 8 * 7 + 4), -1);

    // The gift piece record: rotation, flag, three zero bytes, width, height, slots.
    EXPECT_EQ(int32At(bytes, 289), 0);
    EXPECT_EQ(byteAt(bytes, 293), 1);
    EXPECT_EQ(byteAt(bytes, 294) + byteAt(bytes, 295) + byteAt(bytes, 296), 0);
    EXPECT_EQ(int32At(bytes, 297), 2);
    EXPECT_EQ(int32At(bytes, 301), 2);
    // Slots start 16 bytes into a piece record, after rotation, flag, padding, width and height.
    // The number of slot 3 is at 305 + 24 + 4 = 333, the last four bytes before the queue begins
    // at 337.
    EXPECT_EQ(int32At(bytes, 305 + 8 * 3 + 4), 4);

    // Queue pieces 0, 1, 2 from offset 337, 48 bytes each.
    EXPECT_EQ(int32At(bytes, 337), 2);
    EXPECT_EQ(int32At(bytes, 337 + 16 + 4), 3);
    EXPECT_EQ(int32At(bytes, 337 + 16 + 8), -1) << "slot 1 of a single is empty";
    EXPECT_EQ(int32At(bytes, 385), 1);
    EXPECT_EQ(int32At(bytes, 385 + 8), 1) << "a domino at an odd rotation is 1 wide";
    EXPECT_EQ(int32At(bytes, 385 + 12), 2);
    EXPECT_EQ(int32At(bytes, 433), 3);
    // The flag follows the four bytes of the rotation, so for the piece at 433 it is at 437.
    EXPECT_EQ(byteAt(bytes, 437), 1);

    EXPECT_EQ(byteAt(bytes, 481), 1);
    EXPECT_EQ(int32At(bytes, 482), 7);
    EXPECT_EQ(int32At(bytes, 486), 41);
    EXPECT_EQ(int32At(bytes, 490), 31);
    EXPECT_EQ(int32At(bytes, 494), 6);
    EXPECT_EQ(int32At(bytes, 498), 123456);
    EXPECT_EQ(byteAt(bytes, 498), 0x40) << "least significant byte first";
    EXPECT_EQ(int32At(bytes, 502), 654321);
    EXPECT_EQ(byteAt(bytes, 506), 1);
    EXPECT_EQ(int32At(bytes, 507), 3);
}

// Width and height are in the file but decode works them out anew from the piece, so a wrong
// stored size can not reach the game. The padding is ignored in the same way: none of the three
// changes below makes the record invalid.
TEST_F(SaveFileTest, ReservedBytesAndStoredSizesAreNotTrusted) {
    std::string bytes = SaveFile::encode(sampleGame());
    bytes[294] = 'x';
    setInt32At(bytes, 297, 99);
    // This is the height of the second queue piece. The -5 must come back as 2, the height of a
    // domino at rotation 1.
    setInt32At(bytes, 385 + 12, -5);
    SavedGame game;
    std::string why;
    ASSERT_TRUE(SaveFile::decode(bytes, game, why)) << why;
    EXPECT_EQ(game.bonusArea.getBonusGroup().width, 2);
    EXPECT_EQ(game.waitingQueueArea.at(1).height, 2);
    // Comparing the encoded bytes compares whole games at once, and it also shows that the 'x' in
    // the padding is not carried into the next save.
    EXPECT_EQ(SaveFile::encode(game), SaveFile::encode(sampleGame()));
}

// The first manager is gone before the second is made, so the checkpoint reaches the second one
// through the disk. The two halves are checked apart: first the bytes that backup wrote, then the
// state that init rebuilt from them.
TEST_F(SaveFileTest, BackupThenRestoreResumesTheGameExactly) {
    const SavedGame sample = sampleGame();
    {
        BlockDataManager playing;
        startGame(playing);
        playing.setBoard(sample.board);
        playing.setBonusBlockArea(sample.bonusArea);
        playing.setWaitingQueueArea(sample.waitingQueueArea);
        playing.setAlreadySaved(true);
        playing.setBonusBlockCount(7);
        playing.setCollectedGroup(41);
        playing.setFreeBlockCount(31);
        playing.setCreatableNum(6);
        playing.setCurrScore(123456);
        playing.setHiScore(654321);
        playing.setIsHiScoreShowed(true);
        playing.setBlockMCount(3);
        // The combo count has no place in SavedGame. Giving it a value other than 0 here is what
        // lets the last check tell a count that was dropped from one that was kept.
        playing.setComboCount(4);
        playing.backup();
    }
    EXPECT_EQ(readRaw(), SaveFile::encode(sample));

    BlockDataManager resumed;
    startGame(resumed);
    // The resumed state is gathered through the getters into a new SavedGame so that it can be
    // compared as bytes. The game-over flag is not copied; it is checked separately through
    // getSaveIsGameOver.
    SavedGame live;
    live.board = resumed.getBoard();
    live.bonusArea = resumed.getBonusBlockArea();
    live.waitingQueueArea = resumed.getWaitingQueueArea();
    live.alreadySaved = resumed.getAlreadySaved();
    live.bonusCount = resumed.getBonusBlockCount();
    live.collectedGroup = resumed.getCollectedGroup();
    live.freeBlockCount = resumed.getFreeBlockCount();
    live.creatableNum = resumed.getCreatableNum();
    live.currScore = resumed.getCurrScore();
    live.hiScore = resumed.getHiScore();
    live.isHiScoreShowed = resumed.getIsHiScoreShowed();
    live.blockMCount = resumed.getBlockMCount();
    EXPECT_EQ(SaveFile::encode(live), SaveFile::encode(sample));
    EXPECT_EQ(resumed.getWaitingQueueArea().at(2).rotation, 3);
    EXPECT_TRUE(resumed.getBonusBlockArea().getBonusGroup().isAds);
    EXPECT_FALSE(resumed.getSaveIsGameOver());
    EXPECT_EQ(resumed.getComboCount(), 0) << "combos are never saved";
}

// A save marked as over gives its best score to the next game and nothing else: score, board,
// queue and the play-on flag all start fresh.
TEST_F(SaveFileTest, FinishedGameIsNotResumedButItsBestCarriesOver) {
    SavedGame finished = sampleGame();
    finished.isGameOver = true;
    ASSERT_TRUE(SaveFile::write(savePath(), finished));

    BlockDataManager manager;
    startGame(manager);
    EXPECT_EQ(manager.getHiScore(), 654321);
    EXPECT_EQ(manager.getCurrScore(), 0);
    // This counts the empty cells of the board itself. The manager's own free cell counter is
    // another figure, which dealing the first queue has already lowered.
    EXPECT_EQ(manager.getBoard().getFreeBlockCount(), 36);
    EXPECT_EQ(manager.getCreatableNum(), 2);
    EXPECT_FALSE(manager.getAlreadySaved());
    EXPECT_FALSE(manager.getSaveIsGameOver());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(manager.getWaitingQueueArea().at(slot).isEmpty())
            << "a fresh queue, slot " << slot;
    }
}

// Every way a file can fail to be a saved game: the reason is logged and a new game starts.
TEST_F(SaveFileTest, UnreadableFilesStartANewGameWithTheBestFromTheSettings) {
    // The damage works on a freshly encoded valid record, so the single change a row makes is the
    // only reason for decode to refuse it.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Offsets are built as in the layout test: 1 + 8 * 15 is the line block, 1 + 8 * 7 an empty
    // cell, 433 + 16 + 8 the type in slot 1 of the last queue piece. Several rows are valid in
    // type or number taken alone and wrong only as a pair, such as a line block numbered 3. Flag
    // bytes may be 0 or 1 and nothing else.
    const Case cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"truncated", [](std::string& b) { b.resize(510); }},
        {"oversized", [](std::string& b) { b.push_back('\0'); }},
        {"game over flag 2", [](std::string& b) { b[0] = 2; }},
        {"unknown block type", [](std::string& b) { setInt32At(b, 1, 7); }},
        {"number 11", [](std::string& b) { setInt32At(b, 1 + 4, 11); }},
        {"normal block numbered 8", [](std::string& b) { setInt32At(b, 1 + 4, 8); }},
        {"line block numbered 3", [](std::string& b) { setInt32At(b, 1 + 8 * 15 + 4, 3); }},
        {"empty type with a number", [](std::string& b) { setInt32At(b, 1 + 8 * 7 + 4, 2); }},
        {"gift rotation 4", [](std::string& b) { setInt32At(b, 289, 4); }},
        {"queue rotation -1", [](std::string& b) { setInt32At(b, 385, -1); }},
        {"queue slot type", [](std::string& b) { setInt32At(b, 433 + 16 + 8, 5); }},
        {"ads flag 255", [](std::string& b) { b[437] = static_cast<char>(255); }},
        {"play-on flag 3", [](std::string& b) { b[481] = 3; }},
        {"negative bonus count", [](std::string& b) { setInt32At(b, 482, -1); }},
        {"negative collected", [](std::string& b) { setInt32At(b, 486, -2); }},
        {"negative free cells", [](std::string& b) { setInt32At(b, 490, -3); }},
        {"negative creatable", [](std::string& b) { setInt32At(b, 494, -4); }},
        {"negative score", [](std::string& b) { setInt32At(b, 498, -5); }},
        {"negative best", [](std::string& b) { setInt32At(b, 502, -6); }},
        {"best announced flag 9", [](std::string& b) { b[506] = 9; }},
        {"negative M count", [](std::string& b) { setInt32At(b, 507, INT32_MIN); }},
    };
    // This best differs from the 654321 in the record, so the check on the best score shows which
    // of the two sources was used.
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 4242);
    for (const Case& c : cases) {
        std::string bytes = SaveFile::encode(sampleGame());
        c.damage(bytes);
        writeRaw(bytes);

        // A refused record must leave the caller's game as it was. Decode may therefore not fill
        // in fields as it goes and then fail halfway, which the comparison with a new SavedGame
        // would reveal.
        SavedGame untouched;
        std::string why;
        EXPECT_FALSE(SaveFile::decode(bytes, untouched, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(SaveFile::encode(untouched), SaveFile::encode(SavedGame())) << c.what;

        testsupport::LogCapture log;
        BlockDataManager manager;
        startGame(manager);
        // The reason comes from the direct call to decode above, so this also requires the manager
        // to log that same reason, and to do it once.
        const std::string expected = "SaveGame : ignoring unreadable " + savePath() + ": " + why;
        EXPECT_EQ(log.count(expected), 1) << c.what;
        EXPECT_EQ(manager.getHiScore(), 4242) << c.what;
        EXPECT_EQ(manager.getCurrScore(), 0) << c.what;
        EXPECT_EQ(manager.getBoard().getFreeBlockCount(), 36) << c.what;
        EXPECT_FALSE(manager.getWaitingQueueArea().at(1).isEmpty()) << c.what;
    }
}

// No save file is the normal state of a first start, so it must not be reported like a damaged
// one. The best from the settings reaches both the running game and the checkpoint in memory.
TEST_F(SaveFileTest, MissingFileStartsANewGameSilently) {
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 17);
    testsupport::LogCapture log;
    BlockDataManager manager;
    startGame(manager);
    EXPECT_EQ(manager.getHiScore(), 17);
    EXPECT_EQ(manager.getSaveHiScore(), 17);
    // The lines are searched for a fragment because other messages are allowed here, and because
    // the report of an unreadable file would count whatever reason it ended with.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("ignoring unreadable"), std::string::npos) << line;
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(manager.getWaitingQueueArea().at(slot).isEmpty()) << slot;
    }
}

// Temporary files of writers that died, under the old fixed name and under another process's
// name, hold whole records here: resuming them would show. They are never read and left alone.
TEST_F(SaveFileTest, LeftoverTemporaryFilesAreNeverRead) {
    SavedGame leftover = sampleGame();
    // If a leftover were taken for the save, 777 would turn up as the best score. Neither the
    // settings nor a save file holds a best here, so the right answer is 0.
    leftover.hiScore = 777;
    const std::string leftovers[] = {savePath() + ".tmp", savePath() + ".999999999.3.tmp"};
    for (const std::string& name : leftovers) {
        ASSERT_TRUE(engine::AtomicFile::write(name, SaveFile::encode(leftover)));
    }
    BlockDataManager manager;
    startGame(manager);
    EXPECT_EQ(manager.getHiScore(), 0);
    EXPECT_EQ(manager.getCurrScore(), 0);

    manager.setCurrScore(99);
    manager.backup();
    SavedGame written;
    ASSERT_EQ(SaveFile::read(savePath(), written), SaveFile::ReadResult::eOk);
    EXPECT_EQ(written.currScore, 99);
    // The leftovers are compared after a backup as well, since a writer that reused one of these
    // names or tidied them away would do so during that write.
    for (const std::string& name : leftovers) {
        std::string bytes;
        ASSERT_TRUE(engine::AtomicFile::read(name, bytes)) << name;
        EXPECT_EQ(bytes, SaveFile::encode(leftover)) << name;
    }
}

// A save must replace the old file completely or not at all. The manager resumes the sample,
// changes the score and fails to write, and the old record with its score of 123456 must still be
// there in full.
TEST_F(SaveFileTest, FailedWriteKeepsThePreviousFile) {
    ASSERT_TRUE(SaveFile::write(savePath(), sampleGame()));

    BlockDataManager manager;
    startGame(manager);
    manager.setCurrScore(5);
    {
        // The disk fills up in the middle of the record, whoever the tests run as.
        const testsupport::FileSizeLimit fullDisk(100);
        // If the limit did not take hold, the backup would succeed and the comparison below would
        // fail for a misleading reason, so the test stops here instead.
        ASSERT_TRUE(fullDisk.active());
        manager.backup();
    }
    EXPECT_EQ(manager.getSaveCurrScore(), 5) << "the checkpoint in memory is updated";
    EXPECT_EQ(readRaw(), SaveFile::encode(sampleGame()));
}

// A FIFO, a directory, a huge file or an empty file at the save file's path: start-up neither
// waits nor reads gigabytes, logs why, and starts a new game with the best from the settings.
TEST_F(SaveFileTest, SpecialFilesInPlaceOfTheSaveStartANewGame) {
    using Kind = testsupport::SpecialFile::Kind;
    // The limit of 512 is one byte more than a record. The empty file therefore passes the checks
    // on kind and size and is refused only by its length, which is why its reason is worded
    // differently.
    const std::pair<Kind, std::string> cases[] = {
        {Kind::eFifo, "not a regular file (a FIFO)"},
        {Kind::eDirectory, "not a regular file (a directory)"},
        {Kind::eOversized, "too large: 2147483648 bytes, the limit is 512"},
        {Kind::eEmpty, "it is 0 bytes, not 511"},
    };
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 4242);
    for (const auto& [kind, reason] : cases) {
        SCOPED_TRACE(testsupport::SpecialFile::nameOf(kind));
        // The previous round left a FIFO or a directory here, and make needs the path free.
        // remove_all copes with each kind and also with a path that does not exist.
        std::filesystem::remove_all(savePath());
        ASSERT_TRUE(testsupport::SpecialFile::make(kind, savePath()));
        testsupport::LogCapture log;

        BlockDataManager manager;
        startGame(manager);

        EXPECT_EQ(log.count("SaveGame : ignoring unreadable " + savePath() + ": " + reason), 1);
        EXPECT_EQ(manager.getHiScore(), 4242);
        EXPECT_EQ(manager.getCurrScore(), 0);
        EXPECT_FALSE(manager.getWaitingQueueArea().at(1).isEmpty());
    }
}

// Each value at the end of what play reaches is taken; one past it is refused with the reason.
TEST_F(SaveFileTest, ValuesPlayCannotReachAreRefused) {
    // kCounterLimit is the first value that is refused, so the largest one accepted is one less,
    // 999999999.
    constexpr int kLargest = SavedGame::kCounterLimit - 1;
    // Each row names one field by its offset, a value at the edge of its range and one outside it,
    // with the exact reason expected for the latter.
    struct Case {
        const char* what;
        size_t offset;
        int32_t reachable;
        int32_t beyond;
        std::string why;
    };
    // Free cells and the creatable number have rows for both ends of their ranges. Negative free
    // cells get a wording of their own, while a creatable number of 0 is reported as out of range.
    // The INT32_MAX rows try values far beyond the edge, not just one past it.
    const Case cases[] = {
        {"bonus count", 482, kLargest, kLargest + 1,
         "bonus count is 1000000000, not 0 to 999999999"},
        {"collected groups", 486, kLargest, kLargest + 1,
         "collected groups is 1000000000, not 0 to 999999999"},
        {"free cells", 490, 36, 37, "free cells is 37, not 0 to 36"},
        {"free cells", 490, 0, -1, "free cells is negative (-1)"},
        {"creatable number", 494, 7, 8, "creatable number is 8, not 1 to 7"},
        {"creatable number", 494, 1, 0, "creatable number is 0, not 1 to 7"},
        {"creatable number", 494, 7, INT32_MAX, "creatable number is 2147483647, not 1 to 7"},
        {"current score", 498, kLargest, kLargest + 1,
         "current score is 1000000000, not 0 to 999999999"},
        {"current score", 498, 0, INT32_MAX, "current score is 2147483647, not 0 to 999999999"},
        {"best score", 502, kLargest, kLargest + 1, "best score is 1000000000, not 0 to 999999999"},
        {"M block count", 507, kLargest, kLargest + 1,
         "M block count is 1000000000, not 0 to 999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.beyond));
        std::string bytes = SaveFile::encode(sampleGame());
        SavedGame game;
        std::string why;

        setInt32At(bytes, c.offset, c.reachable);
        // Fields are judged one by one here: a current score of 999999999 is accepted beside a
        // best of 654321, and 36 free cells beside a board with five blocks on it.
        ASSERT_TRUE(SaveFile::decode(bytes, game, why)) << why;
        EXPECT_EQ(int32At(SaveFile::encode(game), c.offset), c.reachable);

        // The same record is used again, so between the accepted and the refused bytes only this
        // one field differs.
        setInt32At(bytes, c.offset, c.beyond);
        writeRaw(bytes);
        testsupport::LogCapture log;
        SavedGame untouched;
        EXPECT_EQ(SaveFile::read(savePath(), untouched), SaveFile::ReadResult::eInvalid);
        // The whole log is compared, so a second message or a different wording fails too. The
        // capture is made just before the read to keep other lines out of it.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"SaveGame : ignoring unreadable " +
                                                        savePath() + ": " + c.why});
        EXPECT_EQ(SaveFile::encode(untouched), SaveFile::encode(SavedGame()));
    }
}

// A game saved at every limit resumes, deals with both generators and goes on scoring without
// leaving what the save file takes.
TEST_F(SaveFileTest, AGameAtTheLimitsResumesAndStillSaves) {
    constexpr int kLargest = SavedGame::kCounterLimit - 1;
    SavedGame limits = sampleGame();
    limits.bonusCount = kLargest;
    limits.collectedGroup = kLargest;
    limits.creatableNum = eBlockNumM;
    // Starting 3 below the largest score leaves room for part of the 1000 points added later: the
    // plain sum would be 1000000996, and the saved score must stop at 999999999.
    limits.currScore = kLargest - 3;
    limits.hiScore = kLargest;
    limits.blockMCount = kLargest;
    ASSERT_TRUE(SaveFile::write(savePath(), limits));

    BlockDataManager manager;
    startGame(manager);
    // Had the file been refused, a new game would have started at 0 and the rest of the test would
    // prove nothing about the limits.
    ASSERT_EQ(manager.getCurrScore(), kLargest - 3);
    manager.initWaitingQueueAreaWithVarek();
    manager.initWaitingQueueAreaWithLomir();
    // Each of these three calls tries to push a counter past its limit. If one got through, backup
    // would write a record that the next read refuses, and the player would lose the game.
    manager.addScore(1000);
    manager.collectedGroup();
    manager.countUpBonusGroup();
    manager.backup();

    SavedGame resumed;
    ASSERT_EQ(SaveFile::read(savePath(), resumed), SaveFile::ReadResult::eOk);
    EXPECT_EQ(resumed.currScore, kLargest);
    EXPECT_EQ(resumed.collectedGroup, kLargest);
    EXPECT_EQ(resumed.bonusCount, kLargest);
    EXPECT_EQ(manager.getGiftProgress(), 100);
}

// The best score has two copies, the save file's and the settings'. Whichever is lost or lower,
// the game starts with the higher one and the settings are brought up to it.
TEST_F(SaveFileTest, TheBestScoreIsTheHigherOfTheSaveAndTheSettings) {
    const std::string settingsPath = dataDir() + engine::SettingsStore::kFileName;
    // The text breaks off inside the last value, so it is not valid JSON as a whole although the
    // best score stands before the damage.
    const std::string damagedSettings =
        R"({"hiscore_userdef": 654321, "tut_userdef": true, "sound_userdef": fal)";
    struct Case {
        const char* what;
        bool saveIsGameOver;
        const char* settings; // null: none
        int expected;
    };
    const Case cases[] = {
        {"damaged settings, game in progress", false, damagedSettings.c_str(), 654321},
        {"damaged settings, finished game", true, damagedSettings.c_str(), 654321},
        {"settings with a lower best", false, R"({"hiscore_userdef": 300})", 654321},
        {"settings without a best", false, R"({"tut_userdef": true})", 654321},
        {"no settings", false, nullptr, 654321},
        {"settings with a higher best", false, R"({"hiscore_userdef": 700000})", 700000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedGame saved = sampleGame();
        saved.isGameOver = c.saveIsGameOver;
        // Save file and settings are both set up anew in each round, along with the copy kept of
        // damaged settings, so no best score is left over from the round before.
        ASSERT_TRUE(SaveFile::write(savePath(), saved));
        std::filesystem::remove(settingsPath);
        std::filesystem::remove(engine::DamagedFile::pathFor(settingsPath));
        if (c.settings != nullptr) {
            std::ofstream(settingsPath, std::ios::binary) << c.settings;
        }
        // As at start-up: the settings are read before the game.
        engine::SettingsStore::shared().open(settingsPath);
        // GameManager holds a best score of its own. Without a new instance the value from the
        // previous round could satisfy the check below.
        GameManager::destroyInstance();

        BlockDataManager manager;
        startGame(manager);

        EXPECT_EQ(manager.getHiScore(), c.expected);
        EXPECT_EQ(manager.getSaveHiScore(), c.expected);
        EXPECT_EQ(GameManager::getInstance()->bestScore, c.expected);
        // Reading the settings again from disk, before any backup, shows that starting the game is
        // enough to bring them up to the higher score.
        engine::SettingsStore reread;
        reread.open(settingsPath);
        EXPECT_EQ(reread.getInt(BlockDataManager::kHiScoreKey, 0), c.expected);
        // The other direction is completed by the next save: with 700000 in the settings and
        // 654321 in the save file, backup writes 700000.
        manager.backup();
        SavedGame written;
        ASSERT_EQ(SaveFile::read(savePath(), written), SaveFile::ReadResult::eOk);
        EXPECT_EQ(written.hiScore, c.expected);
    }
}

// The damaged settings file is kept as it was, so the tutorial flags in it are not lost for
// good either.
TEST_F(SaveFileTest, DamagedSettingsAreKeptBesideTheNewOnes) {
    const std::string settingsPath = dataDir() + engine::SettingsStore::kFileName;
    const std::string damaged = R"({"hiscore_userdef": 654321, "tut_userdef": true, "sou)";
    ASSERT_TRUE(SaveFile::write(savePath(), sampleGame()));
    std::ofstream(settingsPath, std::ios::binary) << damaged;
    engine::SettingsStore::shared().open(settingsPath);

    BlockDataManager manager;
    // Starting the game brings the settings up to the best score and so may write to the settings
    // path. The damaged text has to be out of the way by then, or it would be replaced.
    startGame(manager);

    std::ifstream kept(engine::DamagedFile::pathFor(settingsPath), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              damaged);
    EXPECT_EQ(manager.getHiScore(), 654321);
}

// A tie is not a new best: 300 against 300 neither touches the settings nor calls Java, while 301
// does each once. The first half also shows that setHiScore alone writes nothing to the settings.
TEST_F(SaveFileTest, SaveScoreRecordsAndSubmitsOnlyANewBest) {
    platformtests::JavaCallRecorder java{NativeUtils::kJavaClassPath};
    // The signature has to match the call, a string and a long with no result. The recorder
    // returns the arguments as text with their type in front, S for the string and J for the long.
    ASSERT_TRUE(java.fake("submitScore", "(Ljava/lang/String;J)V"));
    BlockDataManager manager;
    startGame(manager);

    manager.setHiScore(300);
    manager.setCurrScore(300);
    manager.saveScore();
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey(BlockDataManager::kHiScoreKey));
    EXPECT_TRUE(java.calls().empty());

    manager.setCurrScore(301);
    manager.saveScore();
    EXPECT_EQ(manager.getHiScore(), 301);
    EXPECT_EQ(engine::SettingsStore::shared().getInt(BlockDataManager::kHiScoreKey, 0), 301);
    // This must stop the test when no call was made, since the next check reads the first element.
    ASSERT_EQ(java.calls().size(), 1u);
    const std::vector<std::string> expectedArgs = {
        "S:" + ServiceConfig::shared().getLeaderboardId(), "J:301"};
    EXPECT_EQ(java.calls()[0].args, expectedArgs);
}

// A new best is recorded at the save point after it is made, in the settings and in the save
// file, so that no way of leaving the game loses it. The game's own best stays the one it
// started with: the announcement, the result screen and the leaderboard at the end compare with
// that one.
TEST_F(SaveFileTest, ANewBestReachesBothCopiesAtTheNextSavePoint) {
    platformtests::JavaCallRecorder java{NativeUtils::kJavaClassPath};
    ASSERT_TRUE(java.fake("submitScore", "(Ljava/lang/String;J)V"));
    engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, 100);
    BlockDataManager manager;
    startGame(manager);
    manager.addScore(101);
    manager.backup();

    EXPECT_EQ(bestInSettingsFile(), 101);
    SavedGame written;
    ASSERT_EQ(SaveFile::read(savePath(), written), SaveFile::ReadResult::eOk);
    EXPECT_EQ(written.hiScore, 101);
    EXPECT_EQ(manager.getSaveHiScore(), 101);
    // The running game keeps 100 on purpose. If backup raised it to 101, saveScore would later
    // compare 101 with 101, see a tie and not submit the score.
    EXPECT_EQ(manager.getHiScore(), 100);
    EXPECT_EQ(GameManager::getInstance()->bestScore, 100);
    EXPECT_TRUE(java.calls().empty()) << "the leaderboard hears of it when the game ends";

    manager.saveScore();
    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_EQ(java.calls()[0].args.back(), "J:101");
    EXPECT_EQ(manager.getHiScore(), 101);
}

// The save file keeps one best: a game resumed after it recorded its score as the best starts
// with that score as its best, and passing it is no new best to announce.
TEST_F(SaveFileTest, AResumedGameDoesNotAnnounceBeatingItsOwnRecord) {
    // With no earlier best the game scores 50 and nothing is announced; with 100 it scores 150 and
    // is announced once. In both rounds the resumed game then has its own score as its best, and
    // going one point higher must not announce it again.
    for (const int previousBest : {0, 100}) {
        SCOPED_TRACE("previous best " + std::to_string(previousBest));
        // Without this the second round would resume the game saved by the first instead of
        // starting a new one.
        std::filesystem::remove(savePath());
        engine::SettingsStore::shared().setInt(BlockDataManager::kHiScoreKey, previousBest);
        int notices = 0;
        // The callback refers to the counter of this round, so the observer has to be removed
        // before the round ends and the counter goes away.
        engine::EventBus::shared().addObserver(this, BusMessages::kHiScore, [&] { ++notices; });
        {
            BlockDataManager playing;
            startGame(playing);
            playing.addScore(previousBest + 50);
            playing.backup();
        }
        const int announced = notices;
        EXPECT_EQ(announced, previousBest > 0 ? 1 : 0);

        BlockDataManager resumed;
        startGame(resumed);
        ASSERT_EQ(resumed.getCurrScore(), previousBest + 50);
        EXPECT_EQ(resumed.getHiScore(), previousBest + 50);
        resumed.addScore(1);
        EXPECT_EQ(notices, announced);
        engine::EventBus::shared().removeObserver(this, BusMessages::kHiScore);
    }
}

// The tutorial's points are not a best score: its save points record none.
TEST_F(SaveFileTest, TheTutorialRecordsNoBest) {
    BlockDataManager manager;
    // startGame is not used here because it selects the normal generator. The tutorial type has to
    // be set before init, as there.
    manager.setRandomType(eRandomTutorial);
    manager.init();
    manager.addScore(30);
    manager.setSaveIsGameOver(true);
    manager.backup();
    EXPECT_FALSE(engine::SettingsStore::shared().hasKey(BlockDataManager::kHiScoreKey));
    SavedGame written;
    ASSERT_EQ(SaveFile::read(savePath(), written), SaveFile::ReadResult::eOk);
    // The 30 points are above the previous best of 0, so in a normal game they would have been
    // recorded here and in the settings.
    EXPECT_EQ(written.hiScore, 0);
}

// Values set by the test are mixed with those a new game starts with, so a line that prints the
// wrong member is likely to show a wrong number. The capture is made after the setup, which keeps
// the messages of the start out of it.
TEST_F(SaveFileTest, LogGameDataNamesEveryCounter) {
    BlockDataManager manager;
    startGame(manager);
    manager.setAlreadySaved(true);
    manager.setBonusBlockCount(2);
    manager.setCurrScore(77);
    manager.setBlockMCount(1);
    testsupport::LogCapture log;
    manager.logGameData();
    for (const char* line : {"SaveGame : m_alreadySaved - true", "SaveGame : m_bonusBlockCount - 2",
                             // Dealing the first queue lowers the free cells to 27.
                             "SaveGame : m_collectedGroup - 0", "SaveGame : m_freeBlockCount - 27",
                             "SaveGame : m_creatableNum - 2", "SaveGame : m_currScore - 77",
                             "SaveGame : m_hiScore - 0", "SaveGame : m_isHiScoreShowed - false",
                             "SaveGame : blockMCount 1"}) {
        EXPECT_EQ(log.count(line), 1) << line;
    }
    // The M block count must close the dump, so a line added to logGameData has to go before it.
    EXPECT_EQ(log.lines().back(), "SaveGame : blockMCount 1");
}

} // namespace
