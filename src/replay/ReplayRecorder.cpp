// Recording a run to its replay file, and keeping only the newest recordings.
#include "replay/ReplayRecorder.h"

#include "replay/ReplayFormat.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

// A recording is a text file that grows line by line, with one tick counter stamping its events
// and long ticks. The start call opens the file and prunes the folder, the record calls add lines,
// and finish writes the end and closes it. All text passes through one function that does nothing
// while no file is open, so a run whose start failed can make the same calls.
constexpr const char* kExtension = ".replay";

bool allDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// A recording that finish did not close is closed here without end lines.
ReplayRecorder::~ReplayRecorder() {
    if (m_file != nullptr) {
        std::fclose(m_file);
    }
}

bool ReplayRecorder::start(const std::string& folder, const std::string& name,
                           const ReplayLog& start) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A link in the folder's place leads out of the data folder: nothing is written through it.
    const std::filesystem::path own = std::filesystem::path(folder).parent_path();
    if (error || std::filesystem::symlink_status(own, error).type() !=
                     std::filesystem::file_type::directory) {
        return false;
    }
    m_path = folder + name;
    // "x": a file of that name already there is never written over.
    m_file = std::fopen(m_path.c_str(), "wx");
    if (m_file == nullptr) {
        return false;
    }
    write(ReplayFormat::header(start));
    keepNewest(folder, kKept);
    return true;
}

void ReplayRecorder::recordInput(const engine::InputEvent& input) {
    ReplayEvent event;
    event.kind = ReplayEvent::Kind::eInput;
    event.input = input;
    recordEvent(event);
}

void ReplayRecorder::recordEvent(ReplayEvent event) {
    // The caller's tick is replaced: an event after the third tick gets 3, and playback delivers
    // it before the fourth.
    event.tick = m_ticks;
    write(ReplayFormat::eventLine(event));
}

void ReplayRecorder::recordTick(int frames) {
    ++m_ticks;
    m_frames += static_cast<std::uint64_t>(std::max(frames, 0));
    if (m_file != nullptr && m_frames > ReplayFormat::kMostFrames) {
        // Past the longest game a replay holds: the file ends here without its end, and plays
        // as far as it got.
        std::fclose(m_file);
        m_file = nullptr;
        return;
    }
    if (frames != 1) {
        write(ReplayFormat::longTickLine({m_ticks, frames}));
    }
}

void ReplayRecorder::finish(const std::optional<std::string>& finalSave) {
    if (m_file == nullptr) {
        return;
    }
    write(ReplayFormat::endLines(m_ticks, finalSave));
    std::fclose(m_file);
    // Keeps the destructor from closing the file a second time.
    m_file = nullptr;
}

void ReplayRecorder::write(const std::string& text) {
    if (m_file == nullptr) {
        return;
    }
    std::fputs(text.c_str(), m_file);
    // Line by line on disk, so the input before a crash is in the file.
    std::fflush(m_file);
}

std::string ReplayRecorder::fileName(std::int64_t secondsSinceEpoch, long processId) {
    const std::time_t when = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(stamp) + "-" + std::to_string(processId) + kExtension;
}

bool ReplayRecorder::isRecordingName(const std::string& name) {
    const std::string extension = kExtension;
    // 16 covers the stamp and the dash after it, so at least one character is left for the process
    // id and the indexes below stay in range.
    if (name.size() <= 16 + extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return false;
    }
    const std::string stem = name.substr(0, name.size() - extension.size());
    return stem[8] == '-' && stem[15] == '-' && allDigits(stem.substr(0, 8)) &&
           allDigits(stem.substr(9, 6)) && allDigits(stem.substr(16));
}

void ReplayRecorder::keepNewest(const std::string& folder, int keep) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // Only our own files: a link of that name is not followed, nor removed.
        if (isRecordingName(name) &&
            entry.symlink_status(error).type() == std::filesystem::file_type::regular) {
            names.push_back(name);
        }
    }
    if (static_cast<int>(names.size()) <= keep) {
        return;
    }
    // Same second: the higher process id last, which is mostly the later one.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string stampA = a.substr(0, 15);
        const std::string stampB = b.substr(0, 15);
        if (stampA != stampB) {
            return stampA < stampB;
        }
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < names.size(); ++i) {
        std::filesystem::remove(folder + names[i], error);
    }
}
