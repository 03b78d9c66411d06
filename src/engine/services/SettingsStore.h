// The persistent settings store: boolean and integer values by key, kept in one file.
#pragma once

#include <map>
#include <string>

namespace engine {

class SettingsStore {
public:
    // The file name inside the writable directory.
    static constexpr const char* kFileName = "settings.json";

    static SettingsStore& shared();

    // Binds the store to a file and loads it. Without a call, the first access opens
    // FileUtils::shared().getWritablePath() + kFileName. A missing file is an empty store. A
    // file that cannot be used at all (not JSON, not an object, empty, too large, not a regular
    // file) is logged in one line, moved to "<path>.damaged" when it is a regular file (see
    // DamagedFile) and the store starts empty. Entries that are not booleans or integers are
    // skipped one by one; the rest is used and the file is copied to "<path>.damaged". Either
    // way the player is told once through engine::Notice.
    void open(const std::string& path);
    // Forgets the file and every value (tests; the next access opens the default file again).
    void close();
    const std::string& path();

    bool getBool(const std::string& key, bool defaultValue);
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int defaultValue);
    void setInt(const std::string& key, int value);
    bool hasKey(const std::string& key);

    // Every set writes the whole file atomically; flush rewrites it and reports whether the
    // write succeeded.
    bool flush();

private:
    struct Value {
        bool isBool;
        int number;
    };

    void ensureOpen();
    void load();
    // Takes the usable entries of the file's text, setting the file aside when it has none.
    void loadText(const std::string& text);

    std::string m_path;
    bool m_open = false;
    std::map<std::string, Value> m_values;
};

} // namespace engine
