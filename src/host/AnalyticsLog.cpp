// The desktop analytics service: one JSON line per event in "analytics.jsonl".
#include "host/AnalyticsLog.h"

#include "engine/java/JavaValue.h"
#include "engine/services/Log.h"
#include "platform/NativeUtils.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace host {

AnalyticsLog::AnalyticsLog(const HostOptions& options)
    : m_clock(options.clock), m_path(options.dataPath(kFileName)) {}

void AnalyticsLog::registerMethods(HostMethodTable& table) {
    table.add(
        NativeUtils::kJavaClassPath, "googleTracking", "(Ljava/lang/String;Ljava/lang/String;DD)V",
        [this](const std::vector<engine::JavaValue>& args) {
            record(args[0].asString(), args[1].asString(), args[2].asDouble(), args[3].asDouble());
            return engine::JavaValue();
        });
}

std::string AnalyticsLog::formatLine(const std::string& category, const std::string& label,
                                     double value1, double value2) const {
    // Ordered, so that every line reads in the same order as the call.
    nlohmann::ordered_json line;
    if (m_clock) {
        line["time"] = m_clock();
    }
    line["category"] = category;
    line["label"] = label;
    line["value1"] = value1;
    line["value2"] = value2;
    // Replacing invalid UTF-8 keeps a stray byte from a label from throwing out of the dump.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool AnalyticsLog::record(const std::string& category, const std::string& label, double value1,
                          double value2) {
    const std::string line = formatLine(category, label, value1, value2);
    std::ofstream file(m_path, std::ios::binary | std::ios::app);
    file << line << '\n';
    file.flush();
    if (!file) {
        engine::Log::print("AnalyticsLog cannot write %s", m_path.c_str());
        return false;
    }
    return true;
}

} // namespace host
