// Reads a balance file (JSON, docs/balance.md) into a BalanceTable, checking every key, and
// writes a table back in the file's layout.
#pragma once

#include "model/BalanceTable.h"

#include <string>

class BalanceFile {
public:
    // The largest balance file read; a real one is well under 2 KiB.
    static constexpr std::size_t kFileLimit = 64 * 1024;
    // Every weight is a whole number from 0 to this.
    static constexpr int kLargestWeight = 1000;

    // Reads and checks the file at `path`. False with `error` set, naming the file, the key and
    // what is wrong ("b.json: lomir.shapeWeightsStart[3] must be a whole number from 0 to 1000,
    // not -4"); `table` is then untouched. Every key must be present: a file holds the whole
    // table, so a key left out or misspelt is never quietly the built-in value.
    static bool load(const std::string& path, BalanceTable& table, std::string& error);

    // The same for a file's text; `name` stands for the file in the messages.
    static bool parse(const std::string& text, const std::string& name, BalanceTable& table,
                      std::string& error);

    // The table as a balance file: the keys in a fixed order, the arrays on one line each.
    // res/balance.json is exactly toText(BalanceTable::builtIn()).
    static std::string toText(const BalanceTable& table);
};
