// Whether the game is being saved: said once when saving stops, once when it starts again.
#include "app/SaveNotice.h"

#include <cctype>
#include <cstring>
#include <utility>

// Keeps the set of files whose last write failed; the game counts as saving while it is empty.
// noteWrite adds and removes paths, and calls m_say only when the set stops or starts being empty.
// screenText and closingLine put the same state into words.
SaveNotice::SaveNotice(std::string folder, Say say)
    : m_folder(std::move(folder)), m_say(std::move(say)) {}

void SaveNotice::startUnsaved(const std::string& reason) {
    m_failing.insert(kStartUpProbe);
    m_reason = reason;
}

void SaveNotice::noteWrite(const std::string& path, int error) {
    if (path.compare(0, m_folder.size(), m_folder) != 0) {
        return;
    }
    // Taken before the set changes: if settings.json fails while data.sav is already failing, no
    // second line is said and the first reason stays.
    const bool wasSaving = isSaving();
    if (error != 0) {
        m_failing.insert(path);
        if (wasSaving) {
            m_reason = std::strerror(error);
            m_say("the game is not being saved in " + m_folder + ": " + m_reason +
                  "; trying again at each save");
        }
        return;
    }
    ++m_written;
    // One successful write ends the start-up entry, whichever file it was.
    m_failing.erase(kStartUpProbe);
    m_failing.erase(path);
    if (!wasSaving && isSaving()) {
        m_reason.clear();
        m_say("saving again in " + m_folder);
    }
}

std::string SaveNotice::screenText() const {
    if (isSaving()) {
        return std::string();
    }
    std::string reason = m_reason;
    if (!reason.empty()) {
        // The reason follows a colon, so "No space" becomes "no space".
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    }
    return "Not saving: " + reason;
}

std::string SaveNotice::closingLine() const {
    if (!isSaving()) {
        return "the last save was not written to " + m_folder + " (" + m_reason + ")";
    }
    if (m_written == 0) {
        return "nothing needed saving in " + m_folder;
    }
    return "the last save was written to " + m_folder;
}
