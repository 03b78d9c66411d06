// LabelWrapper: greedy line filling over the break points of a frame name.
#include "LabelWrapper.h"

#include <utility>

namespace preview {

namespace {

// Wraps a text into lines using only the measure function it was given. wrap() takes the pieces
// from lineWords(), fills a line until the next piece no longer fits, puts all that remains on the
// last allowed line, and then trims or shortens each line for drawing. The pieces keep their
// trailing spaces until that final step so that joined words stay apart, while fits() leaves such
// spaces out of the measurement.
bool isBreakAfter(char c) {
    return c == ' ' || c == '_' || c == '-';
}

// A space that ends a line is not drawn, so it must neither count towards the width nor stay.
std::string trimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Drops the last character, with all of its UTF-8 continuation bytes.
void dropLastCharacter(std::string& text) {
    // Continuation bytes have the form 10xxxxxx. For the two bytes C3 A9 the loop removes A9, and
    // the step after it removes the lead byte C3.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0u) == 0x80u) {
        text.pop_back();
    }
    if (!text.empty()) {
        text.pop_back();
    }
}

} // namespace

LabelWrapper::LabelWrapper(Measure measure, float maxWidth, std::size_t maxLines)
    : m_measure(std::move(measure)), m_maxWidth(maxWidth), m_maxLines(maxLines) {}

std::vector<std::string> LabelWrapper::splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        word.push_back(c);
        if (isBreakAfter(c)) {
            words.push_back(std::move(word));
            // A moved-from string has unspecified contents, so it is emptied before the next word.
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> LabelWrapper::splitAtDots(const std::string& word) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : word) {
        // "icon.v2.png" gives "icon", ".v2" and ".png"; the dot stays with what follows it.
        if (c == '.' && !piece.empty()) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
        piece.push_back(c);
    }
    if (!piece.empty()) {
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::string> LabelWrapper::lineWords(const std::string& text) const {
    std::vector<std::string> words;
    for (const std::string& word : splitWords(text)) {
        // A word that fits on a line stays whole, so dots become break points only in words that
        // are too wide.
        if (fits(word)) {
            words.push_back(word);
            continue;
        }
        for (const std::string& piece : splitAtDots(word)) {
            words.push_back(piece);
        }
    }
    return words;
}

bool LabelWrapper::fits(const std::string& line) const {
    return m_measure(trimTrailingSpaces(line)) <= m_maxWidth;
}

std::string LabelWrapper::shorten(const std::string& text) const {
    std::string kept = trimTrailingSpaces(text);
    // Ends at the latest when nothing is kept, and the result is then the ellipsis alone.
    while (!kept.empty() && !fits(kept + kEllipsis)) {
        dropLastCharacter(kept);
        kept = trimTrailingSpaces(kept);
    }
    return kept + kEllipsis;
}

std::vector<std::string> LabelWrapper::wrap(const std::string& text) const {
    std::vector<std::string> lines;
    if (m_maxLines == 0) {
        return lines;
    }
    std::string line;
    const std::vector<std::string> words = lineWords(text);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // An empty line takes its word however wide it is, which avoids storing an empty line
        // first; the final pass shortens it.
        if (line.empty() || fits(line + words[i])) {
            line += words[i];
            continue;
        }
        // With a maximum of 3 and two lines stored, the current line is the last one.
        if (lines.size() + 1 == m_maxLines) {
            // The last line takes the rest of the text, shortened to fit.
            for (; i < words.size(); ++i) {
                line += words[i];
            }
            break;
        }
        lines.push_back(line);
        line = words[i];
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    std::vector<std::string> drawn;
    for (const std::string& each : lines) {
        std::string shown = fits(each) ? trimTrailingSpaces(each) : shorten(each);
        // A line of nothing but spaces can trim to nothing and is left out.
        if (!shown.empty()) {
            drawn.push_back(std::move(shown));
        }
    }
    return drawn;
}

} // namespace preview
