// The persistent settings store: a JSON object of booleans and integers, rewritten atomically.
#include "engine/services/SettingsStore.h"

#include "engine/services/AtomicFile.h"
#include "engine/services/BoundedFileReader.h"
#include "engine/services/DamagedFile.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/Notice.h"

#include <exception>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// The whole file is unusable: it is set aside (see DamagedFile) and the store starts from the
// defaults, so the next write cannot destroy what a person could still recover from it. The
// player is told where it went: the preferences in it are theirs.
void setAsideUnreadable(const std::string& path, const std::string& reason) {
    // The move comes first because its result, success or not, ends both messages below.
    const std::string kept = DamagedFile::moveAside(path);
    Log::print("SettingsStore: ignoring unreadable settings file %s: %s; %s", path.c_str(),
               reason.c_str(), kept.c_str());
    Notice::say("could not read the settings " + path + " (" + reason + "); " + kept +
                "; starting from the default settings");
}

// Expects a JSON integer. Unsigned values are compared unsigned: 18446744073709551615 read as a
// signed 64-bit number would become -1 and pass the range check.
bool fitsInInt(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    }
    const std::int64_t number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

} // namespace

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

void SettingsStore::open(const std::string& path) {
    m_path = path;
    // Set before load(), whose notice may reach a sink that reads a setting; ensureOpen() would
    // otherwise start a second open.
    m_open = true;
    // load() only adds entries, and adds none for a missing file, so values from the previous path
    // must go first.
    m_values.clear();
    load();
}

// Writes nothing, since each setter has already flushed. The next access reopens the default path
// through ensureOpen(), not the one last passed to open().
void SettingsStore::close() {
    m_path.clear();
    m_open = false;
    m_values.clear();
}

const std::string& SettingsStore::path() {
    ensureOpen();
    return m_path;
}

bool SettingsStore::getBool(const std::string& key, bool defaultValue) {
    ensureOpen();
    const auto found = m_values.find(key);
    // The kinds are not converted: a key stored as the integer 1 gives the default here, not true.
    if (found == m_values.end() || !found->second.isBool) {
        return defaultValue;
    }
    return found->second.number != 0;
}

void SettingsStore::setBool(const std::string& key, bool value) {
    ensureOpen();
    // Replaces an entry of either kind. The value stays in memory even if the write fails, and the
    // next flush() tries it again with the rest.
    m_values[key] = Value{true, value ? 1 : 0};
    flush();
}

int SettingsStore::getInt(const std::string& key, int defaultValue) {
    ensureOpen();
    const auto found = m_values.find(key);
    if (found == m_values.end() || found->second.isBool) {
        return defaultValue;
    }
    return found->second.number;
}

void SettingsStore::setInt(const std::string& key, int value) {
    ensureOpen();
    m_values[key] = Value{false, value};
    flush();
}

// True for either kind, so a getter of the other kind can still return its default.
bool SettingsStore::hasKey(const std::string& key) {
    ensureOpen();
    return m_values.count(key) != 0;
}

// Rewrites the whole file from m_values; an encoding failure returns before the file is touched.
bool SettingsStore::flush() {
    ensureOpen();
    std::string text;
    try {
        Json document = Json::object();
        for (const auto& [key, value] : m_values) {
            if (value.isBool) {
                // Turned back into a JSON boolean so that loading restores the kind; written as 1,
                // it would come back as an integer and getBool() would ignore it.
                document[key] = value.number != 0;
            } else {
                document[key] = value.number;
            }
        }
        // A key that is not valid UTF-8 is written with replacement characters, not refused.
        text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    } catch (const std::exception& error) {
        Log::print("SettingsStore: cannot encode settings for %s: %s", m_path.c_str(),
                   error.what());
        return false;
    }
    return AtomicFile::write(m_path, text);
}

void SettingsStore::ensureOpen() {
    if (!m_open) {
        open(FileUtils::shared().getWritablePath() + kFileName);
    }
}

void SettingsStore::load() {
    std::string text;
    std::string whyNot;
    const BoundedFileReader::Status status =
        BoundedFileReader::read(m_path, BoundedFileReader::kJsonLimit, text, whyNot);
    // A first start is no failure: nothing is reported, and the empty map makes the getters return
    // their callers' defaults.
    if (status == BoundedFileReader::Status::eMissing) {
        return;
    }
    if (status != BoundedFileReader::Status::eOk) {
        setAsideUnreadable(m_path, whyNot);
        return;
    }
    try {
        loadText(text);
    } catch (const std::exception& error) {
        // Drops entries stored before the throw, so the store really starts from the defaults, as
        // the notice says.
        m_values.clear();
        setAsideUnreadable(m_path, error.what());
    }
}

void SettingsStore::loadText(const std::string& text) {
    // With exceptions off, a syntax error gives a discarded value, checked below.
    const Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        setAsideUnreadable(m_path,
                           document.is_discarded() ? "not valid JSON" : "not a JSON object");
        return;
    }
    int ignored = 0;
    for (const auto& [key, value] : document.items()) {
        if (value.is_boolean()) {
            m_values[key] = Value{true, value.get<bool>() ? 1 : 0};
        } else if (value.is_number_integer() && fitsInInt(value)) {
            // 2147483647 is stored here; 2147483648 and 3.0 fall through to the branch below.
            m_values[key] = Value{false, static_cast<int>(value.get<std::int64_t>())};
        } else {
            Log::print("SettingsStore: ignoring setting \"%s\" in %s: not a boolean or an "
                       "integer",
                       key.c_str(), m_path.c_str());
            ++ignored;
        }
    }
    // One copy and one notice cover the file, however many entries were ignored.
    if (ignored > 0) {
        // The good entries are in use and the file stays; the next write drops the others, so
        // they are kept in the copy.
        const std::string kept = DamagedFile::keepCopy(m_path, text);
        Log::print("SettingsStore: some settings in %s were ignored; %s", m_path.c_str(),
                   kept.c_str());
        Notice::say("some settings in " + m_path + " could not be read; " + kept);
    }
}

} // namespace engine
