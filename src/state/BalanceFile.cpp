// The balance file's reader, with its checks and messages, and its writer.
#include "state/BalanceFile.h"

#include "engine/layout/LayoutJsonParser.h"
#include "engine/services/BoundedFileReader.h"

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using Json = nlohmann::json;

// The file is three objects of numbers and arrays of at most two levels.
constexpr int kDeepestNesting = 4;

// Walks the parsed document, stopping at the first fault with a message that names the key.
class TableReader {
public:
    // `name` starts every message; load passes the file's path for it.
    explicit TableReader(std::string name) : m_name(std::move(name)) {}

    // The key check has to come first: `document` is const, and operator[] on a const JSON object
    // requires the key to exist. The && chain then reads the parts in order and ends at the first
    // fault, which may leave `table` partly filled; parse therefore hands in a table of its own.
    bool read(const Json& document, BalanceTable& table) {
        if (!isObject(document, "", {"lomir", "varek", "scoring"})) {
            return false;
        }
        return readLomir(document["lomir"], table.lomir) &&
               readVarek(document["varek"], table.varek) &&
               readScoring(document["scoring"], table.scoring);
    }

    const std::string& error() const { return m_error; }

private:
    // As in read, isObject comes first so that each node[...] after it finds its key. A new
    // setting needs its key in this list, its own check in the chain and a line in toText, or
    // files written by toText would be refused here.
    bool readLomir(const Json& node, BalanceTable::Lomir& lomir) {
        return isObject(node, "lomir",
                        {"shapeWeightsStart", "shapeWeightsEnd", "shapeRampMBlocks",
                         "squareFromMBlocks", "numberWeights", "sixFadeMBlocks"}) &&
               weights(node["shapeWeightsStart"], "lomir.shapeWeightsStart",
                       lomir.shapeWeightsStart) &&
               weights(node["shapeWeightsEnd"], "lomir.shapeWeightsEnd", lomir.shapeWeightsEnd) &&
               whole(node["shapeRampMBlocks"], "lomir.shapeRampMBlocks", 1, 100,
                     lomir.shapeRampMBlocks) &&
               whole(node["squareFromMBlocks"], "lomir.squareFromMBlocks", 0, 100,
                     lomir.squareFromMBlocks) &&
               numberRows(node["numberWeights"], "lomir.numberWeights", lomir.numberWeights) &&
               whole(node["sixFadeMBlocks"], "lomir.sixFadeMBlocks", 1, 100, lomir.sixFadeMBlocks);
    }

    bool readVarek(const Json& node, BalanceTable::Varek& varek) {
        if (!isObject(node, "varek", {"numberWeights", "guaranteedNumbersUpTo"}) ||
            !weights(node["numberWeights"], "varek.numberWeights", varek.numberWeights) ||
            !whole(node["guaranteedNumbersUpTo"], "varek.guaranteedNumbersUpTo", 0, 6,
                   varek.guaranteedNumbersUpTo)) {
            return false;
        }
        // Until a 2 is made the 1 is the only number the deal draws from.
        if (varek.numberWeights[0] == 0) {
            // weights() only asks for some weight above 0, so a list such as 0, 5, ... passes it
            // and is refused here.
            return fail("varek.numberWeights[0]",
                        "(the 1) must be above 0: before a 2 is made it is the only number drawn");
        }
        return true;
    }

    // Both bonuses may be 0, which is a valid setting, while the gift count starts at 1.
    bool readScoring(const Json& node, BalanceTable::Scoring& scoring) {
        return isObject(node, "scoring", {"mBonus", "comboPercent", "giftCountToOpen"}) &&
               whole(node["mBonus"], "scoring.mBonus", 0, 100000, scoring.mBonus) &&
               whole(node["comboPercent"], "scoring.comboPercent", 0, 1000, scoring.comboPercent) &&
               whole(node["giftCountToOpen"], "scoring.giftCountToOpen", 1, 100,
                     scoring.giftCountToOpen);
    }

    // An object holding exactly `keys`: one missing or one unknown is a fault.
    bool isObject(const Json& node, const std::string& path,
                  std::initializer_list<const char*> keys) {
        if (!node.is_object()) {
            // An empty path stands for the document itself, which has no key to name.
            return fail(path, path.empty() ? "must hold one JSON object" : "must be an object");
        }
        const std::set<std::string> known(keys.begin(), keys.end());
        // Unknown keys are looked for before missing ones, so a misspelt "mBonsu" is reported by
        // the name the user typed and not as a missing "mBonus".
        for (const auto& item : node.items()) {
            if (known.count(item.key()) == 0) {
                return fail(join(path, item.key()), "is not a key of the balance file");
            }
        }
        for (const char* key : keys) {
            if (!node.contains(key)) {
                return fail(join(path, key), "is missing");
            }
        }
        return true;
    }

    // Checks type and range before writing `out`, which keeps its value on a fault. `highest` must
    // not be negative, for the unsigned comparison below would turn it into a huge bound. A
    // failing -5 reads: NAME: scoring.mBonus must be a whole number from 0 to 100000, not -5.
    bool whole(const Json& node, const std::string& path, int lowest, int highest, int& out) {
        const std::string rule = "must be a whole number from " + std::to_string(lowest) + " to " +
                                 std::to_string(highest);
        // The test is on how the number was written: 3.0 is read as a floating-point number and
        // refused, although its value is whole.
        if (!node.is_number_integer()) {
            return fail(path, rule + ", not " + shown(node));
        }
        // A number past the signed range is read as unsigned; it is out of range either way.
        if (node.is_number_unsigned() &&
            node.get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) {
            return fail(path, rule + ", not " + shown(node));
        }
        // Large unsigned values have already returned above, so this conversion cannot wrap round
        // to a negative number.
        const std::int64_t value = node.get<std::int64_t>();
        if (value < lowest || value > highest) {
            return fail(path, rule + ", not " + shown(node));
        }
        out = static_cast<int>(value);
        return true;
    }

    // A list of N weights, at least one of them above 0.
    template <std::size_t N>
    bool weights(const Json& node, const std::string& path, std::array<int, N>& out) {
        // N comes from the array to be filled, so the table's own type decides how long the list
        // must be.
        if (!node.is_array() || node.size() != N) {
            return fail(path, "must be a list of " + std::to_string(N) + " whole numbers");
        }
        // The weights are collected in a local array and copied at the end, so `out` never holds
        // half a list.
        std::array<int, N> read = {};
        int total = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (!whole(node[i], path + "[" + std::to_string(i) + "]", 0,
                       BalanceFile::kLargestWeight, read[i])) {
                return false;
            }
            total += read[i];
        }
        // No weight is negative, so the total is 0 only when every weight is 0, and such a list
        // would leave nothing to draw.
        if (total == 0) {
            return fail(path, "must have a weight above 0");
        }
        out = read;
        return true;
    }

    // Every row must be a valid weight list by itself, so one row of zeros refuses the file. Rows
    // go straight into `out`: a fault in row 2 leaves rows 0 and 1 already written.
    bool numberRows(const Json& node, const std::string& path,
                    std::array<std::array<int, 6>, 6>& out) {
        if (!node.is_array() || node.size() != out.size()) {
            return fail(path, "must be a list of 6 rows, one for each highest number made");
        }
        for (std::size_t row = 0; row < out.size(); ++row) {
            // The index is added to the path at both levels, so a fault in the last weight of the
            // third row is named lomir.numberWeights[2][5].
            if (!weights(node[row], path + "[" + std::to_string(row) + "]", out[row])) {
                return false;
            }
        }
        return true;
    }

    // Keys of the document itself get no leading dot: "" and "varek" give "varek", while "varek"
    // and "numberWeights" give "varek.numberWeights".
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // A wrong value as the file wrote it, cut short so a long one cannot flood the line.
    static std::string shown(const Json& node) {
        std::string text = node.dump(-1, ' ', true, Json::error_handler_t::replace);
        // A text of 41 characters or more becomes its first 37 and three dots, 40 in all.
        if (text.size() > 40) {
            text = text.substr(0, 37) + "...";
        }
        return text;
    }

    // Returns false in every case, so a check can record its message and leave in one statement.
    bool fail(const std::string& path, const std::string& what) {
        m_error = m_name + ": " + (path.empty() ? "" : path + " ") + what;
        return false;
    }

    std::string m_name;
    std::string m_error;
};

// Writes a weight list on one line, such as [3, 0, 1].
template <std::size_t N>
std::string line(const std::array<int, N>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return text + "]";
}

// `value` is JSON text already and is not quoted or escaped here. `last` leaves out the comma,
// which JSON does not allow before a closing brace; a field added at the end of an object must
// take the flag over from the one before it.
std::string field(const char* key, const std::string& value, bool last = false) {
    return std::string("    \"") + key + "\": " + value + (last ? "\n" : ",\n");
}

} // namespace

// `table` changes only when the whole file was read and accepted; on any failure it keeps its
// values and `error` says why, beginning with the path.
bool BalanceFile::load(const std::string& path, BalanceTable& table, std::string& error) {
    std::string text;
    std::string whyNot;
    using Status = engine::BoundedFileReader::Status;
    const Status status = engine::BoundedFileReader::read(path, kFileLimit, text, whyNot);
    switch (status) {
    case Status::eOk:
        return parse(text, path, table, error);
    case Status::eMissing:
        error = path + ": no such file";
        return false;
    case Status::eTooLarge:
        error = path + ": larger than " + std::to_string(kFileLimit / 1024) +
                " KiB, not a balance file";
        return false;
    // Every other status ends here, with the reader's own reason added to the message.
    default:
        error = path + ": cannot be read: " + whyNot;
        return false;
    }
}

bool BalanceFile::parse(const std::string& text, const std::string& name, BalanceTable& table,
                        std::string& error) {
    // The deepest place in a valid file is a row of lomir.numberWeights: document, lomir, list and
    // row make the four levels allowed.
    engine::detail::LayoutJsonParser parser(kDeepestNesting);
    Json document;
    if (!parser.parse(text, document)) {
        // The path is left out when the parser has none, so that no stray colon appears.
        error = name + ": " +
                (parser.faultPath().empty() ? std::string() : parser.faultPath() + ": ") +
                parser.faultMessage();
        return false;
    }
    TableReader reader(name);
    // Read into a fresh table first, since the reader may stop halfway; the caller's table is
    // replaced in one step once everything has passed.
    BalanceTable read;
    if (!reader.read(document, read)) {
        error = reader.error();
        return false;
    }
    table = read;
    return true;
}

// Writes exactly the keys TableReader asks for, so the text can be loaded again. SimSummary also
// parses it for a run's inputs, so it has to stay valid JSON.
std::string BalanceFile::toText(const BalanceTable& table) {
    const BalanceTable::Lomir& lomir = table.lomir;
    // The six rows are built first as one value, since field() takes finished text. The opening
    // bracket follows the key on its line, and the closing one is indented to the key's depth.
    std::string rows = "[\n";
    for (std::size_t row = 0; row < lomir.numberWeights.size(); ++row) {
        rows += "      " + line(lomir.numberWeights[row]) +
                (row + 1 < lomir.numberWeights.size() ? ",\n" : "\n");
    }
    rows += "    ]";
    std::string text = "{\n  \"lomir\": {\n";
    text += field("shapeWeightsStart", line(lomir.shapeWeightsStart));
    text += field("shapeWeightsEnd", line(lomir.shapeWeightsEnd));
    text += field("shapeRampMBlocks", std::to_string(lomir.shapeRampMBlocks));
    text += field("squareFromMBlocks", std::to_string(lomir.squareFromMBlocks));
    text += field("numberWeights", rows);
    text += field("sixFadeMBlocks", std::to_string(lomir.sixFadeMBlocks), true);
    text += "  },\n  \"varek\": {\n";
    text += field("numberWeights", line(table.varek.numberWeights));
    text += field("guaranteedNumbersUpTo", std::to_string(table.varek.guaranteedNumbersUpTo), true);
    text += "  },\n  \"scoring\": {\n";
    text += field("mBonus", std::to_string(table.scoring.mBonus));
    text += field("comboPercent", std::to_string(table.scoring.comboPercent));
    text += field("giftCountToOpen", std::to_string(table.scoring.giftCountToOpen), true);
    text += "  }\n}\n";
    return text;
}
