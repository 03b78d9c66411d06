// The replay of a run being played: the data folder's files as the run found them, then its
// ticks, input and window events as they happen, written by a ReplayRecorder.
#pragma once

#include "model/BalanceTable.h"

#include <memory>
#include <optional>
#include <string>

struct AppOptions;
struct ReplayLog;
class ReplayRecorder;

class RunRecording {
public:
    RunRecording();
    ~RunRecording();
    RunRecording(const RunRecording&) = delete;
    RunRecording& operator=(const RunRecording&) = delete;

    // Reads data.sav and settings.json in `folder` before the run can change them: the replay
    // starts from them.
    void takeStartFiles(const std::string& folder);
    // Starts the replay file in the data folder's replays/ and listens to the input; quietly
    // nothing when it cannot be made, the run is played the same. A run under a balance table
    // other than the built-in one records the table, so that it plays back by it.
    void start(unsigned seed, const AppOptions& options, const BalanceTable& balance);
    // Each of these does nothing when nothing is being recorded.
    void recordTick(int frames);
    void recordBackground(bool inBackground);
    void recordResize(int pixelWidth, int pixelHeight);
    // Writes the end with the data.sav the run left and stops listening.
    void finish();

private:
    ReplayLog header(unsigned seed, const AppOptions& options, const BalanceTable& balance) const;

    std::optional<std::string> m_startSave;
    std::optional<std::string> m_startSettings;
    std::unique_ptr<ReplayRecorder> m_recorder;
};
