// The save file "data.sav": a fixed 511-byte little-endian record of the saved game.
#pragma once

#include "state/SavedGame.h"

#include <string>

class SaveFile {
public:
    static constexpr const char* kFileName = "data.sav";
    static constexpr size_t kSize = 511;

    // Byte offsets of the record's fields.
    static constexpr size_t kOffsetGameOver = 0;
    static constexpr size_t kOffsetBoard = 1;
    static constexpr size_t kOffsetBonusArea = 289;
    static constexpr size_t kOffsetWaitingQueue = 337;
    static constexpr size_t kOffsetAlreadySaved = 481;
    static constexpr size_t kOffsetBonusCount = 482;
    static constexpr size_t kOffsetCollectedGroup = 486;
    static constexpr size_t kOffsetFreeBlockCount = 490;
    static constexpr size_t kOffsetCreatableNum = 494;
    static constexpr size_t kOffsetCurrScore = 498;
    static constexpr size_t kOffsetHiScore = 502;
    static constexpr size_t kOffsetHiScoreShowed = 506;
    static constexpr size_t kOffsetBlockMCount = 507;
    static constexpr size_t kGroupRecordSize = 48;
    // A file longer than this is refused unread; one byte more than a record, so that a record
    // one byte too long is still reported with its size.
    static constexpr size_t kReadLimit = 512;

    enum class ReadResult { eOk, eMissing, eInvalid };

    // The record's bytes, field by field, so they are the same on every compiler and machine.
    static std::string encode(const SavedGame& game);

    // Parses a record. A record of the wrong size, or holding a value no game can produce, is
    // refused with the reason in `whyInvalid`; `game` is then left untouched. Play reaches: free
    // cells 0..36, a creatable number among the merging numbers up to M (1..7), and scores and
    // counters 0..SavedGame::kCounterLimit - 1.
    static bool decode(const std::string& bytes, SavedGame& game, std::string& whyInvalid);

    // Writes the record atomically; on failure the previous file stays as it was.
    static bool write(const std::string& path, const SavedGame& game);

    // Reads and parses the file. eInvalid (a refused record, or a file that is not a regular file,
    // is too large or cannot be read) is logged with its reason; `game` changes only on eOk.
    static ReadResult read(const std::string& path, SavedGame& game);

    // As read(), for the game that starts over when the file is refused: a refused file is also
    // moved to "<path>.damaged" (engine::DamagedFile, replacing an older copy) and the player is
    // told once (engine::Notice), so the new game's first save cannot take it away. A missing
    // file is no damage.
    static ReadResult readKeepingRefused(const std::string& path, SavedGame& game);

private:
    static ReadResult read(const std::string& path, SavedGame& game, std::string& whyInvalid);
};
