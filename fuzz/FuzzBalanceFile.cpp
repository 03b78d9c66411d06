// Fuzzes the balance file's reader (BalanceFile::parse on the bytes as a file's text).
#include "FuzzSupport.h"
#include "state/BalanceFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    BalanceTable table;
    std::string error;
    if (BalanceFile::parse(text, "fuzz.json", table, error)) {
        // What was read writes back to a file that reads as the same table.
        BalanceTable again;
        if (!BalanceFile::parse(BalanceFile::toText(table), "again.json", again, error) ||
            again != table) {
            __builtin_trap();
        }
    }
    return 0;
}
