// A small note from the desktop host over the game (the thank-you for rating), closed by a tap
// anywhere or the back key.
#pragma once

#include "host/ModalOverlay.h"

#include <string>
#include <vector>

namespace host {

// A panel with a title and a few lines, drawn over a dimmed game. Like the leaderboard it
// covers, it takes every touch and every key while it is up, and the back key (Escape,
// Backspace) or a click closes it, so neither reaches the popup under it.
class NoteOverlay : public ModalOverlay {
public:
    static constexpr const char* kName = "host_note_overlay";
    static constexpr const char* kLineNamePrefix = "host_note_line_";
    // Where the leaderboard goes: the two never show at once.
    static constexpr int kZOrder = 999999;

    NoteOverlay();
    static NoteOverlay* create(const std::string& title, const std::vector<std::string>& lines);
    using ModalOverlay::init;
    bool init(const std::string& title, const std::vector<std::string>& lines);

    // The lines as given, for whoever reads the note without its font.
    const std::vector<std::string>& getLines() const { return m_lines; }

protected:
    ~NoteOverlay() override;

private:
    void addLine(engine::Node* panel, std::size_t index, const std::string& text, float y,
                 float width);

    std::vector<std::string> m_lines;
};

} // namespace host
