// Breaks a contact-sheet label into lines at word boundaries, shortening with an ellipsis what
// cannot fit.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace preview {

class LabelWrapper {
public:
    // The drawn width of one line of text, in the same unit as the maximum width.
    using Measure = std::function<float(const std::string&)>;

    static constexpr const char* kEllipsis = "...";

    LabelWrapper(Measure measure, float maxWidth, std::size_t maxLines);

    // The lines of `text`, none wider than the maximum width and at most the maximum number of
    // lines. Lines break after a space, '_' or '-' (frame names are words joined that way); a
    // word too wide for a line of its own also breaks before a '.', so that a long name keeps
    // its extension on the next line. What still does not fit, a single word or the rest of
    // the text on the last line, ends in an ellipsis.
    std::vector<std::string> wrap(const std::string& text) const;

    // `text` split after each space, '_' and '-'; joined again they give `text` back.
    static std::vector<std::string> splitWords(const std::string& text);
    // `word` split before each '.' but a leading one.
    static std::vector<std::string> splitAtDots(const std::string& word);

private:
    bool fits(const std::string& line) const;
    std::vector<std::string> lineWords(const std::string& text) const;
    // The longest start of `text` that fits with the ellipsis after it, plus the ellipsis.
    std::string shorten(const std::string& text) const;

    Measure m_measure;
    float m_maxWidth;
    std::size_t m_maxLines;
};

} // namespace preview
