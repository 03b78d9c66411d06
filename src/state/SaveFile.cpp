// Encoding, validation and atomic storage of the save file record.
#include "state/SaveFile.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/Log.h"
#include "engine/services/Notice.h"

#include <cstdint>

namespace {

// Maps a SavedGame to a record of exactly kSize bytes and back, each field at a fixed offset.
// encode() fills the record through the put helpers and decode() reads the same offsets through a
// RecordReader, so a change on one side needs its match on the other. The reader carries on after
// a bad value and keeps the first reason; decode() hands over the parsed game only when there is
// none. File reads end in the three-argument read(), which tells a missing file from an unusable
// one, and readKeepingRefused() also moves the unusable one aside.
constexpr int kBoardCells = 36;

// Stores the lowest byte first whatever the byte order of the machine: 258 becomes 2, 1, 0, 0. The
// shifts work on the unsigned bits, so negative values keep their pattern and getInt32() restores
// them.
void putInt32(std::string& bytes, size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
    }
}

void putFlag(std::string& bytes, size_t offset, bool value) {
    bytes[offset] = static_cast<char>(value ? 1 : 0);
}

int32_t getInt32(const std::string& bytes, size_t offset) {
    uint32_t bits = 0;
    for (size_t i = 0; i < 4; ++i) {
        // The step through unsigned char matters where char is signed: a byte of 0xFF would
        // otherwise widen to all ones and overwrite the higher bytes.
        bits |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

void putBlock(std::string& bytes, size_t offset, const Block& block) {
    putInt32(bytes, offset, block.type);
    putInt32(bytes, offset + 4, block.num);
}

// A group takes 48 bytes: 16 for rotation, flag and size, then four blocks of 8, so slot 3 starts
// at offset + 40. RecordReader::group() relies on the same layout.
void putGroup(std::string& bytes, size_t offset, const Group& group) {
    putInt32(bytes, offset, group.rotation);
    putFlag(bytes, offset + 4, group.isAds);
    // Bytes 5..7 are reserved and stay 0.
    putInt32(bytes, offset + 8, group.width);
    putInt32(bytes, offset + 12, group.height);
    for (int slot = 0; slot < 4; ++slot) {
        putBlock(bytes, offset + 16 + 8 * static_cast<size_t>(slot), group.blocks[slot]);
    }
}

// Reads the record and remembers the first reason it cannot be a saved game.
class RecordReader {
public:
    // Only a reference is kept, so the bytes must outlive the reader. The readers below index
    // without a bounds check and need a record of full size.
    explicit RecordReader(const std::string& bytes) : m_bytes(bytes) {}

    const std::string& whyInvalid() const { return m_why; }
    bool ok() const { return m_why.empty(); }

    // A value above 1 is recorded as a failure and read as false, and reading goes on.
    bool flag(size_t offset, const char* what) {
        const auto value = static_cast<unsigned char>(m_bytes[offset]);
        if (value > 1) {
            fail(std::string(what) + " flag is " + std::to_string(value) + ", not 0 or 1");
        }
        return value == 1;
    }

    // A score or a counter: 0 up to below SavedGame::kCounterLimit.
    int count(size_t offset, const char* what) {
        return number(offset, what, 0, SavedGame::kCounterLimit - 1);
    }

    // Both bounds are included. A value out of range is still returned, so results count only once
    // ok() has been checked. The "negative" wording is for fields that start at 0; a creatable
    // number of -1 is reported as "is -1, not 1 to 7".
    int number(size_t offset, const char* what, int lowest, int highest) {
        const int32_t value = getInt32(m_bytes, offset);
        if (value < 0 && lowest == 0) {
            fail(std::string(what) + " is negative (" + std::to_string(value) + ")");
        } else if (value < lowest || value > highest) {
            fail(std::string(what) + " is " + std::to_string(value) + ", not " +
                 std::to_string(lowest) + " to " + std::to_string(highest));
        }
        return value;
    }

    Block block(size_t offset, const std::string& where) {
        Block block(static_cast<EBlockType>(getInt32(m_bytes, offset)),
                    static_cast<EBlockNum>(getInt32(m_bytes, offset + 4)));
        // The casts above accept whatever integers the file holds, so type and number are checked
        // here as a pair: a golden type with a normal number is refused although each exists on
        // its own.
        if (!isPossibleBlock(block)) {
            fail(where + " holds an impossible block (type " + std::to_string(block.type) +
                 ", number " + std::to_string(block.num) + ")");
        }
        return block;
    }

    Group group(size_t offset, const std::string& where) {
        Group source;
        source.rotation = getInt32(m_bytes, offset);
        if (source.rotation < 0 || source.rotation > 3) {
            fail(where + " has rotation " + std::to_string(source.rotation));
        }
        source.isAds = flag(offset + 4, (where + " ads").c_str());
        for (int slot = 0; slot < 4; ++slot) {
            const size_t blockOffset = offset + 16 + 8 * static_cast<size_t>(slot);
            source.setBlockAt(block(blockOffset, where + " slot " + std::to_string(slot)), slot);
        }
        // Stored width and height are never trusted: assignment recomputes them.
        Group group;
        group.init(source);
        return group;
    }

private:
    // The pairs of type and number that some block of the game can have.
    static bool isPossibleBlock(const Block& block) {
        switch (block.type) {
        case eBlockTypeNone:
            return block.num == eBlockNumNone;
        case eBlockTypeNormal:
            return block.num >= eBlockNum1 && block.num <= eBlockNumM;
        case eBlockTypeLine:
            return block.num == eBlockNumLine;
        case eBlockTypeGolden:
            return block.num == eBlockNumGolden;
        case eBlockTypeHint:
            return block.num == eBlockNumHint;
        }
        // A type that matches no case can still come from the file and is refused here.
        return false;
    }

    void fail(const std::string& why) {
        // Later failures do not replace the first, so the message names the earliest problem in
        // the order decode() reads the fields, not in order of importance.
        if (m_why.empty()) {
            m_why = why;
        }
    }

    const std::string& m_bytes;
    std::string m_why;
};

} // namespace

std::string SaveFile::encode(const SavedGame& game) {
    // Starting from zeros gives bytes that no put helper writes, such as the reserved ones in a
    // group, a fixed value.
    std::string bytes(kSize, '\0');
    putFlag(bytes, kOffsetGameOver, game.isGameOver);
    for (int index = 0; index < 36; ++index) {
        putBlock(bytes, kOffsetBoard + 8 * static_cast<size_t>(index), game.board.blocks[index]);
    }
    putGroup(bytes, kOffsetBonusArea, game.bonusArea.getBonusGroup());
    for (int slot = 0; slot < 3; ++slot) {
        putGroup(bytes, kOffsetWaitingQueue + kGroupRecordSize * static_cast<size_t>(slot),
                 game.waitingQueueArea.at(slot));
    }
    putFlag(bytes, kOffsetAlreadySaved, game.alreadySaved);
    putInt32(bytes, kOffsetBonusCount, game.bonusCount);
    putInt32(bytes, kOffsetCollectedGroup, game.collectedGroup);
    putInt32(bytes, kOffsetFreeBlockCount, game.freeBlockCount);
    putInt32(bytes, kOffsetCreatableNum, game.creatableNum);
    putInt32(bytes, kOffsetCurrScore, game.currScore);
    putInt32(bytes, kOffsetHiScore, game.hiScore);
    putFlag(bytes, kOffsetHiScoreShowed, game.isHiScoreShowed);
    putInt32(bytes, kOffsetBlockMCount, game.blockMCount);
    return bytes;
}

bool SaveFile::decode(const std::string& bytes, SavedGame& game, std::string& whyInvalid) {
    // Checked before a reader exists, because the fixed offsets are only valid in a record of
    // exactly this size.
    if (bytes.size() != kSize) {
        whyInvalid =
            "it is " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kSize);
        return false;
    }
    RecordReader reader(bytes);
    // Everything is parsed into a local game, so the caller's `game` stays as it was when the
    // record is refused.
    SavedGame parsed;
    parsed.isGameOver = reader.flag(kOffsetGameOver, "game over");
    for (int index = 0; index < 36; ++index) {
        // Cells are stored row by row, six to a row: index 8 is reported as (1, 2).
        const std::string where =
            "board cell (" + std::to_string(index / 6) + ", " + std::to_string(index % 6) + ")";
        parsed.board.blocks[index] =
            reader.block(kOffsetBoard + 8 * static_cast<size_t>(index), where);
    }
    parsed.bonusArea.setBonusGroup(reader.group(kOffsetBonusArea, "gift piece"));
    for (int slot = 0; slot < 3; ++slot) {
        const size_t offset = kOffsetWaitingQueue + kGroupRecordSize * static_cast<size_t>(slot);
        parsed.waitingQueueArea.setGroup(
            slot, reader.group(offset, "queue piece " + std::to_string(slot)));
    }
    parsed.alreadySaved = reader.flag(kOffsetAlreadySaved, "play-on used");
    parsed.bonusCount = reader.count(kOffsetBonusCount, "bonus count");
    parsed.collectedGroup = reader.count(kOffsetCollectedGroup, "collected groups");
    // The board has 36 cells, so 36 is a valid count here and 37 is not; the other counters share
    // the wider limit of count().
    parsed.freeBlockCount = reader.number(kOffsetFreeBlockCount, "free cells", 0, kBoardCells);
    // The generators draw numbers up to it; a merge of 6s makes M, the highest a merge makes.
    parsed.creatableNum =
        reader.number(kOffsetCreatableNum, "creatable number", eBlockNum1, eBlockNumM);
    parsed.currScore = reader.count(kOffsetCurrScore, "current score");
    parsed.hiScore = reader.count(kOffsetHiScore, "best score");
    parsed.isHiScoreShowed = reader.flag(kOffsetHiScoreShowed, "best announced");
    parsed.blockMCount = reader.count(kOffsetBlockMCount, "M block count");
    // One check after all fields is enough, since each failed field has left its reason in the
    // reader.
    if (!reader.ok()) {
        whyInvalid = reader.whyInvalid();
        return false;
    }
    game = parsed;
    return true;
}

bool SaveFile::write(const std::string& path, const SavedGame& game) {
    return engine::AtomicFile::write(path, encode(game));
}

SaveFile::ReadResult SaveFile::read(const std::string& path, SavedGame& game) {
    std::string whyInvalid;
    return read(path, game, whyInvalid);
}

SaveFile::ReadResult SaveFile::readKeepingRefused(const std::string& path, SavedGame& game) {
    std::string whyInvalid;
    const ReadResult result = read(path, game, whyInvalid);
    // Only a file that exists but cannot be used is moved and announced; a missing one is an
    // ordinary first start and passes without a notice.
    if (result == ReadResult::eInvalid) {
        // By rename inside the data folder: the bytes stay exactly as they were, whatever their
        // size, and a link in the folder is moved as a link, never written through.
        const std::string kept = engine::DamagedFile::moveAside(path);
        engine::Notice::say("could not read the saved game " + path + " (" + whyInvalid + "); " +
                            kept + "; starting a new game");
    }
    return result;
}

SaveFile::ReadResult SaveFile::read(const std::string& path, SavedGame& game,
                                    std::string& whyInvalid) {
    std::string bytes;
    const engine::BoundedFileReader::Status status =
        engine::BoundedFileReader::read(path, kReadLimit, bytes, whyInvalid);
    // Returned before the log line below, so a missing save is not logged as unreadable.
    if (status == engine::BoundedFileReader::Status::eMissing) {
        return ReadResult::eMissing;
    }
    // decode() runs only when the whole file was read. Whichever of the two steps fails has put
    // its reason in whyInvalid, which the log and readKeepingRefused() then show.
    if (status != engine::BoundedFileReader::Status::eOk || !decode(bytes, game, whyInvalid)) {
        engine::Log::print("SaveGame : ignoring unreadable %s: %s", path.c_str(),
                           whyInvalid.c_str());
        return ReadResult::eInvalid;
    }
    return ReadResult::eOk;
}
