// The desktop analytics service: every event the game sends becomes one JSON line in
// "analytics.jsonl" in the data directory.
#pragma once

#include "host/HostMethodTable.h"
#include "host/HostOptions.h"

#include <string>

namespace host {

// A line holds the event's four fields as the game passes them, in this order:
//   {"category":"reward_ads","label":"watchplayon","value1":0.0,"value2":0.0}
// With a clock in the options a "time" field (seconds since the epoch) comes first. Lines are
// appended, so the file grows across runs; a file ending in a torn line gets a line break before
// the next line. Nothing is written through a link: a symbolic link (dangling or not), a file with
// other names (hard links) or anything but a regular file in the file's place is left as it is,
// and its events are not recorded, with one notice through the options in the run. A file that
// cannot be written costs the event, never the game, and one log line in the run.
class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsLog(const HostOptions& options);

    // NativeUtils.googleTracking "(Ljava/lang/String;Ljava/lang/String;DD)V".
    void registerMethods(HostMethodTable& table);

    // The line for one event, without the line break.
    std::string formatLine(const std::string& category, const std::string& label, double value1,
                           double value2) const;
    // Appends the event's line; false when the file cannot be written.
    bool record(const std::string& category, const std::string& label, double value1,
                double value2);

    const std::string& getPath() const { return m_path; }

private:
    // `refused`: something other than the game's own plain file is in the file's place.
    void reportFailure(const std::string& whyNot, bool refused);

    HostOptions m_options;
    std::string m_path;
    bool m_failureReported = false;
};

} // namespace host
