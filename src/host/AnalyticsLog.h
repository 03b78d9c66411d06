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
// the next line. A file that cannot be written (or is not a regular file) costs the event, never
// the game, and one log line in the first failure of a run.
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
    void reportFailure(const std::string& whyNot);

    HostOptions::Clock m_clock;
    std::string m_path;
    bool m_failureLogged = false;
};

} // namespace host
