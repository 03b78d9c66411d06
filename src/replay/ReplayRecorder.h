// Writes the replay file of the run under way: the header at once, each input and long tick as
// it happens (so a crash still leaves them), the end when the program stops.
#pragma once

#include "replay/ReplayLog.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

class ReplayRecorder {
public:
    // How many recordings a data folder keeps: this run's and the four before it.
    static constexpr int kKept = 5;

    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Makes `folder` (ending with '/') and a new file `name` in it with the header of `start`,
    // then removes the oldest recordings beyond kKept. False, quietly, when the folder cannot
    // take it: the game is played all the same, unrecorded.
    bool start(const std::string& folder, const std::string& name, const ReplayLog& start);
    bool isRecording() const { return m_file != nullptr; }
    const std::string& path() const { return m_path; }

    // Input and window events land after the ticks counted so far.
    void recordInput(const engine::InputEvent& input);
    void recordEvent(ReplayEvent event);
    // One tick ran, advancing `frames` frames. A run longer than a replay holds
    // (ReplayFormat::kMostFrames) stops being recorded there.
    void recordTick(int frames);
    std::uint64_t ticks() const { return m_ticks; }

    // Writes the end with the data.sav the run left and closes the file.
    void finish(const std::optional<std::string>& finalSave);

    // "20240131-235959-1234.replay": the local date and time, then the process.
    static std::string fileName(std::int64_t secondsSinceEpoch, long processId);
    // Whether `name` is one of those names: only such files are ever removed.
    static bool isRecordingName(const std::string& name);
    // Removes all but the `keep` newest recordings in `folder` (by name: date and time first).
    static void keepNewest(const std::string& folder, int keep);

private:
    void write(const std::string& text);

    std::FILE* m_file = nullptr;
    std::string m_path;
    std::uint64_t m_ticks = 0;
    std::uint64_t m_frames = 0;
};
