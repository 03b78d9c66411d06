// The layout of "statistics.json": reading with the reason for what cannot be used, and writing.
#include "state/StatisticsFile.h"

#include "model/ModelTypes.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr const char* kCurrentGame = "currentGame";
constexpr const char* kAverageScore = "averageScore";

// A field, the largest value it may hold, and where its value goes.
template <typename Figures>
struct Field {
    // The member pointer in `value` says which figure a field fills, so one reading loop and one
    // kind of writing loop serve both the totals and the running game.
    const char* name;
    int64_t largest;
    int64_t Figures::*value;
};

// Reading and writing both walk this table, so a field added here is parsed, range-checked and
// written without further code. Its order does not set the order in the file, because the JSON
// object sorts its keys.
const std::vector<Field<PlayerStatistics>>& totalFields() {
    static const std::vector<Field<PlayerStatistics>> fields = {
        {"gamesPlayed", PlayerStatistics::kLimit, &PlayerStatistics::gamesPlayed},
        {"totalScore", PlayerStatistics::kLimit, &PlayerStatistics::totalScore},
        {"bestScore", PlayerStatistics::kLimit, &PlayerStatistics::bestScore},
        {"longestGamePieces", PlayerStatistics::kLimit, &PlayerStatistics::longestGamePieces},
        {"highestNumber", eBlockNumM, &PlayerStatistics::highestNumber},
        {"mBlocksMade", PlayerStatistics::kLimit, &PlayerStatistics::mBlocksMade},
    };
    return fields;
}

const std::vector<Field<GameTally>>& gameFields() {
    static const std::vector<Field<GameTally>> fields = {
        {"score", PlayerStatistics::kLimit, &GameTally::score},
        {"piecesPlaced", PlayerStatistics::kLimit, &GameTally::piecesPlaced},
        {"highestNumber", eBlockNumM, &GameTally::highestNumber},
        {"mBlocks", PlayerStatistics::kLimit, &GameTally::mBlocks},
    };
    return fields;
}

// The count is tested before it goes up, so only the first dropped field leaves its words.
void noteDropped(StatisticsFile::Reading& reading, const std::string& what) {
    if (reading.droppedCount++ == 0) {
        reading.firstDropped = what;
    }
}

// A count is an integer from 0 to `largest`; a number written with a fraction or an exponent is
// not one, even when its value is whole.
bool isCount(const Json& value, int64_t largest) {
    // The parser stores non-negative integers as unsigned. Comparing them unsigned matters:
    // 18446744073709551615 converted to int64_t first would turn into -1.
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(largest);
    }
    // This test is also true for unsigned values, so it has to come second; parsed negative
    // numbers such as -5 end here and fail the range.
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return number >= 0 && number <= largest;
    }
    return false;
}

// Call it only after isCount has accepted the value: get throws on text or an object, and a larger
// unsigned number would not fit.
int64_t countOf(const Json& value) {
    return value.get<int64_t>();
}

// Reads the fields of `object` into `figures`; `prefix` names the object in the words.
template <typename Figures>
void readFields(const Json& object, const std::vector<Field<Figures>>& fields,
                const std::string& prefix, Figures& figures, StatisticsFile::Reading& reading,
                bool (*isKnownElsewhere)(const std::string&)) {
    // Walking the object's keys instead of the table is what finds unknown names. A field missing
    // from the text is not noted and keeps its default.
    for (const auto& [key, value] : object.items()) {
        const Field<Figures>* field = nullptr;
        for (const Field<Figures>& candidate : fields) {
            if (key == candidate.name) {
                field = &candidate;
            }
        }
        if (field == nullptr) {
            if (!isKnownElsewhere(key)) {
                noteDropped(reading, prefix + key + " (not a field of the statistics)");
            }
            continue;
        }
        // The check comes before the store, so a refused value leaves the default in `figures`.
        if (!isCount(value, field->largest)) {
            noteDropped(reading,
                        prefix + key +
                            (field->largest == eBlockNumM ? " (not a number from 0 to 7)"
                                                          : " (not a non-negative integer)"));
            continue;
        }
        figures.*(field->value) = countOf(value);
    }
}

// These two keys are no dropped fields: read() handles the running game itself, and the average is
// ignored whatever it holds.
bool isTopLevelExtra(const std::string& key) {
    return key == kCurrentGame || key == kAverageScore;
}

bool isNothingElse(const std::string&) {
    return false;
}

} // namespace

StatisticsFile::Reading StatisticsFile::read(const std::string& text) {
    Reading reading;
    // Blank text is caught before parsing so that it is reported as empty, not as a syntax error
    // at some byte.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        reading.unusable = "empty";
        return reading;
    }
    Json document;
    try {
        // parse_error derives from Json::exception, so its handler must stand first or the byte
        // position would be lost.
        document = Json::parse(text);
    } catch (const Json::parse_error& error) {
        reading.unusable = "not valid JSON at byte " + std::to_string(error.byte);
        return reading;
    } catch (const Json::exception&) {
        reading.unusable = "not valid JSON";
        return reading;
    }
    if (!document.is_object()) {
        reading.unusable = "valid JSON but not an object";
        return reading;
    }
    readFields(document, totalFields(), std::string(), reading.totals, reading, isTopLevelExtra);
    const auto current = document.find(kCurrentGame);
    // No running game is a normal state: `currentGame` stays a default tally and nothing counts as
    // dropped.
    if (current == document.end()) {
        return reading;
    }
    // A running game of the wrong kind costs one dropped field, while the totals already read are
    // kept.
    if (!current->is_object()) {
        noteDropped(reading, std::string(kCurrentGame) + " (not an object)");
        return reading;
    }
    // With the prefix, a bad score is reported as "currentGame.score", distinct from a field of
    // the totals.
    readFields(*current, gameFields(), std::string(kCurrentGame) + ".", reading.currentGame,
               reading, isNothingElse);
    return reading;
}

std::string StatisticsFile::write(const PlayerStatistics& totals, const GameTally& currentGame) {
    Json document = Json::object();
    for (const Field<PlayerStatistics>& field : totalFields()) {
        document[field.name] = totals.*(field.value);
    }
    document[kAverageScore] = totals.averageScore();
    // A tally that is not open leaves the key out entirely, which read() takes as no running game.
    if (currentGame.isOpen()) {
        Json game = Json::object();
        for (const Field<GameTally>& field : gameFields()) {
            game[field.name] = currentGame.*(field.value);
        }
        document[kCurrentGame] = game;
    }
    return document.dump(2) + "\n";
}
