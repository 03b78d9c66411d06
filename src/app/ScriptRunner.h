// Plays a game script against the running game: its touches, keys and frames, its screenshots
// and its checks.
#pragma once

#include "app/Script.h"
#include "app/ScriptWorld.h"

#include <string>

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptWorld& world);

    // Runs the steps in order. False at the first step that fails (a check that does not hold,
    // a point that names nothing on the screen, a screenshot that cannot be written) or when a
    // stop was requested before the script ended, with "line N: ..." in `failure`.
    bool run(const Script& script, std::string& failure);

    // Frames run so far.
    int frames() const { return m_frames; }
    // Whether the run ended on a stop request rather than on its steps.
    bool stopped() const { return m_stopped; }

private:
    bool stop(const ScriptStep& step, const std::string& when, std::string& failure);
    bool runStep(const ScriptStep& step, std::string& failure);
    void runFrames(int count);
    bool touch(const ScriptStep& step, std::string& failure);
    bool drag(const ScriptStep& step, std::string& failure);
    bool check(const std::vector<std::string>& words, std::string& failure);
    bool checkSound(const std::string& path, bool played, std::string& failure) const;
    bool checkMusic(const std::string& wanted, std::string& failure) const;
    static bool checkSetting(const std::string& key, const std::string& value,
                             std::string& failure);
    static bool checkSaved(const std::vector<std::string>& words, std::string& failure);
    static bool checkAnalytics(const std::string& text, std::string& failure);

    ScriptWorld& m_world;
    int m_frames = 0;
    bool m_stopped = false;
    // Where the play calls of the recording audio backend stood when the script began.
    std::size_t m_soundsBefore = 0;
};
