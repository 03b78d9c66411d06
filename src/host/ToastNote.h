// A short note from the desktop host along the bottom of the screen that fades by itself: what a
// share did.
#pragma once

#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace host {

// Takes no touch and no key: the game goes on under it, and it goes away after kSeconds. A
// newer note takes the place of an older one (the caller removes the old one).
class ToastNote : public engine::Layer {
public:
    static constexpr const char* kName = "host_toast_note";
    static constexpr const char* kLineNamePrefix = "host_toast_line_";
    // Long enough to read a path twice.
    static constexpr float kSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;
    // Over the game and its popups, under the leaderboard and the note.
    static constexpr int kZOrder = 999990;

    ToastNote();
    static ToastNote* create(const std::vector<std::string>& lines, bool isFailure);
    using engine::Layer::init;
    bool init(const std::vector<std::string>& lines, bool isFailure);

    // The lines as given, for whoever reads the note without its font.
    const std::vector<std::string>& getLines() const { return m_lines; }

protected:
    ~ToastNote() override;

private:
    std::vector<std::string> m_lines;
};

} // namespace host
