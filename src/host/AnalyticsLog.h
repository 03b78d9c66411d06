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
// appended, so the file grows across runs; a file that cannot be written costs the event and a
// log line, never the game.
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
    HostOptions::Clock m_clock;
    std::string m_path;
};

} // namespace host
