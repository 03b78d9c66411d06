// A tiny recursive-descent reader for the brace notation of sprite-sheet files.
#include "engine/formats/GeometryString.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Reads nested braces of numbers with one cursor that moves left to right over the caller's text.
// Each public parser below builds a reader, chains its steps with && so the first mismatch stops
// the reading, and returns a value only when nothing but blanks is left. The reader keeps bare
// pointers into the string, so the text must outlive it.
class BraceReader {
public:
    explicit BraceReader(const std::string& text)
        : m_cursor(text.data()), m_end(text.data() + text.size()) {}

    bool expect(char token) {
        skipSpace();
        if (m_cursor == m_end || *m_cursor != token) {
            return false;
        }
        ++m_cursor;
        return true;
    }

    // from_chars ignores the locale and stops at the first character that cannot belong to the
    // number, but it accepts "inf" and "nan", hence the finite test. 1e39 fits a double yet not a
    // float, so the narrowed value is tested again; by then `value` is already written and must be
    // dropped on false.
    bool number(float& value) {
        skipSpace();
        double parsed = 0.0;
        const auto result = std::from_chars(m_cursor, m_end, parsed, std::chars_format::general);
        if (result.ec != std::errc() || !std::isfinite(parsed)) {
            return false;
        }
        m_cursor = result.ptr;
        value = static_cast<float>(parsed);
        return std::isfinite(value);
    }

    // "{a,b}"
    bool pair(float& first, float& second) {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }

    bool atEnd() {
        skipSpace();
        return m_cursor == m_end;
    }

private:
    void skipSpace() {
        while (m_cursor != m_end && (*m_cursor == ' ' || *m_cursor == '\t')) {
            ++m_cursor;
        }
    }

    const char* m_cursor;
    const char* m_end;
};

} // namespace

std::optional<Vec2> GeometryString::parsePoint(const std::string& text) {
    BraceReader reader(text);
    Vec2 point;
    if (!reader.pair(point.x, point.y) || !reader.atEnd()) {
        return std::nullopt;
    }
    return point;
}

std::optional<Size> GeometryString::parseSize(const std::string& text) {
    BraceReader reader(text);
    Size size;
    if (!reader.pair(size.width, size.height) || !reader.atEnd()) {
        return std::nullopt;
    }
    return size;
}

std::optional<Rect> GeometryString::parseRect(const std::string& text) {
    BraceReader reader(text);
    Rect rect;
    const bool read = reader.expect('{') && reader.pair(rect.origin.x, rect.origin.y) &&
                      reader.expect(',') && reader.pair(rect.size.width, rect.size.height) &&
                      reader.expect('}') && reader.atEnd();
    if (!read) {
        return std::nullopt;
    }
    return rect;
}

} // namespace engine
