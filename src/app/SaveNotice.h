// Whether the game is being saved: said once when saving stops, once when it starts again.
#pragma once

#include <functional>
#include <set>
#include <string>

// Listens to the outcome of every write into the data folder (AtomicFile's listener). A full
// disk fails every save of a long session; the player hears of it in one terminal line and
// sees a note on the screen for as long as it lasts, and hears once more when a save goes
// through again. Nothing stops trying: every save point writes as before, so saving resumes
// by itself when space comes back.
class SaveNotice {
public:
    using Say = std::function<void(const std::string& line)>;

    // Only writes into `folder` (ending with '/') count; `say` gets the terminal lines.
    SaveNotice(std::string folder, Say say);

    // Start-up found that the folder takes no data and said so itself: the note shows at
    // once, and the failing saves that follow add no line of their own.
    void startUnsaved(const std::string& reason);
    // The outcome of one write: 0, or the errno of the step that failed.
    void noteWrite(const std::string& path, int error);

    // False while some file of the folder did not get its last write (or start-up found the
    // folder takes no data and no write has gone through since).
    bool isSaving() const { return m_failing.empty(); }
    // Why not, in the system's words ("No space left on device"); empty while saving.
    const std::string& reason() const { return m_reason; }
    // The note on the screen: "Not saving: no space left on device"; empty while saving.
    std::string screenText() const;
    // The line that closes a headless run, saying whether its last save was written.
    std::string closingLine() const;

private:
    // Stands in m_failing for the start-up probe until a write goes through.
    static constexpr const char* kStartUpProbe = "";

    std::string m_folder;
    Say m_say;
    // The files whose last write failed.
    std::set<std::string> m_failing;
    std::string m_reason;
    int m_written = 0;
};
