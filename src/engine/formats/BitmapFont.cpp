// The text BMFont reader: splits each line into a tag and key=value fields, fills the font, then
// checks the cross-references (pages, glyph rectangles) once every line is read, so the order
// of the lines does not matter.
#include "engine/formats/BitmapFont.h"

#include "engine/formats/ResourcePath.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <charconv>
#include <climits>
#include <map>
#include <utility>

namespace engine {
namespace {

// Turns the text of a font description into a BitmapFont, or into an empty result and a log line.
// loadFile reads the file and passes its text to parse, which runs a BitmapFontReader once. For
// each line, splitLine fills the shared m_line and readLine picks a method by tag, which then
// looks its fields up by key. Faults go through fail, which ends the line loop and keeps finish
// from running. findGlyph and getKerning query the finished font.
struct FontLine {
    int number = 0;
    std::string tag;
    std::vector<std::pair<std::string, std::string>> fields;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits one line into its tag and fields; false with `error` set when it is malformed.
bool splitLine(const std::string& text, FontLine& line, std::string& error) {
    size_t i = 0;
    const size_t end = text.size();
    while (i < end && isBlank(text[i])) {
        ++i;
    }
    // A blank line leaves the tag empty, and readLine then matches no branch and skips it.
    while (i < end && !isBlank(text[i])) {
        line.tag += text[i++];
    }
    while (true) {
        while (i < end && isBlank(text[i])) {
            ++i;
        }
        if (i == end) {
            return true;
        }
        std::string key;
        while (i < end && !isBlank(text[i]) && text[i] != '=') {
            key += text[i++];
        }
        // The key ended at a blank, an '=' or the end of the line. "=5" has no key, while "x 5"
        // has the key x but no '=' directly after it.
        if (key.empty() || i == end || text[i] != '=') {
            error = key.empty() ? "a value without a key" : "\"" + key + "\" has no '=' value";
            return false;
        }
        ++i;
        std::string value;
        if (i < end && text[i] == '"') {
            // Blanks and '=' inside quotes belong to the value, so face="My Font" is one field.
            // There is no escape character: the next quote closes the value.
            const size_t close = text.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote in \"" + key + "\"";
                return false;
            }
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
            // Without this check a="1"b=2 would be read as two fields.
            if (i < end && !isBlank(text[i])) {
                error = "text right after the quoted value of \"" + key + "\"";
                return false;
            }
        } else {
            // An unquoted value may be empty: "x= y=1" gives x an empty text, which integer()
            // rejects.
            while (i < end && !isBlank(text[i])) {
                value += text[i++];
            }
        }
        line.fields.emplace_back(std::move(key), std::move(value));
    }
}

} // namespace

// Fills one font from the lines of a file; the first fault is kept for the single log line.
class BitmapFontReader {
public:
    explicit BitmapFontReader(const std::string& sourcePath) : m_sourcePath(sourcePath) {}

    std::optional<BitmapFont> read(const std::string& text) {
        if (text.compare(0, 3, "BMF") == 0) {
            fail(0, "binary BMFont files are not supported");
        }
        size_t start = 0;
        int number = 0;
        while (!failed() && start < text.size()) {
            size_t stop = text.find('\n', start);
            if (stop == std::string::npos) {
                // The last line may lack a newline. Its stop is then the text's size, which puts
                // start one past it and ends the loop.
                stop = text.size();
            }
            std::string lineText = text.substr(start, stop - start);
            // With CRLF line ends the '\r' would otherwise join the last value and make a number
            // unreadable.
            if (!lineText.empty() && lineText.back() == '\r') {
                lineText.pop_back();
            }
            start = stop + 1;
            readLine(lineText, ++number);
        }
        if (!failed()) {
            finish();
        }
        // Asked again because finish can fail too; a partly filled font is not returned.
        if (failed()) {
            report();
            return std::nullopt;
        }
        // m_font is a member, so without the move the result would be a copy. The move leaves the
        // reader spent, so one reader serves one read.
        return std::move(m_font);
    }

private:
    // The message doubles as the flag, so fail() must be given a non-empty text.
    bool failed() const { return !m_error.empty(); }

    // Keeps the first fault and ignores later ones. The result is false every time, so a bool
    // method can report and return in one statement.
    bool fail(int line, std::string what) {
        if (!failed()) {
            m_error = std::move(what);
            m_errorLine = line;
        }
        return false;
    }

    void report() const {
        if (m_errorLine > 0) {
            Log::print("%s: line %d: %s", m_sourcePath.c_str(), m_errorLine, m_error.c_str());
        } else {
            Log::print("%s: %s", m_sourcePath.c_str(), m_error.c_str());
        }
    }

    // The first match wins, so "x=1 x=2" yields 1. The pointer leads into m_line and is good only
    // until readLine replaces it.
    const std::string* field(const char* key) const {
        for (const auto& entry : m_line.fields) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    // An integer field within min..max; a missing optional field leaves `value` as it is.
    bool integer(const char* key, int& value, long long min = INT_MIN, long long max = INT_MAX,
                 bool required = true) {
        const std::string* text = field(key);
        if (text == nullptr) {
            return !required ||
                   fail(m_line.number, "\"" + m_line.tag + "\" has no \"" + key + "\"");
        }
        // Parsed wider than int so that 3000000000 is reported as out of range rather than as not
        // an integer.
        long long parsed = 0;
        const char* end = text->data() + text->size();
        const auto result = std::from_chars(text->data(), end, parsed);
        // from_chars stops at the first character it can't use, so "12px" parses as 12 and is
        // caught by the end-pointer test.
        if (text->empty() || result.ec != std::errc() || result.ptr != end) {
            return fail(m_line.number,
                        "\"" + std::string(key) + "\" is not an integer: \"" + *text + "\"");
        }
        if (parsed < min || parsed > max) {
            return fail(m_line.number, "\"" + std::string(key) + "\" is " + *text + ", outside " +
                                           std::to_string(min) + ".." + std::to_string(max));
        }
        value = static_cast<int>(parsed);
        return true;
    }

    // The lower limit of 0 keeps a negative number from wrapping when it becomes unsigned. On
    // failure `value` is untouched.
    bool codePoint(const char* key, std::uint32_t& value) {
        int parsed = 0;
        if (!integer(key, parsed, 0, BitmapFont::kMaxCodePoint)) {
            return false;
        }
        value = static_cast<std::uint32_t>(parsed);
        return true;
    }

    void readLine(const std::string& text, int number) {
        // splitLine appends to the tag and the fields, so it needs an empty line to start from.
        m_line = FontLine();
        m_line.number = number;
        std::string error;
        if (!splitLine(text, m_line, error)) {
            fail(number, error);
            return;
        }
        // An unknown tag is skipped without a fault, but its line must still be well formed
        // because splitLine has already run.
        const std::string& tag = m_line.tag;
        if (tag == "info") {
            readInfo();
        } else if (tag == "common") {
            readCommon();
        } else if (tag == "page") {
            readPage();
        } else if (tag == "chars") {
            // The count must be present and in range but is not kept; the glyph list grows by the
            // char lines themselves.
            int count = 0;
            integer("count", count, 0, BitmapFont::kMaxGlyphs);
        } else if (tag == "char") {
            readChar();
        } else if (tag == "kernings") {
            int count = 0;
            integer("count", count, 0, BitmapFont::kMaxKernings);
        } else if (tag == "kerning") {
            readKerning();
        }
    }

    void readInfo() {
        const std::string* face = field("face");
        if (face != nullptr) {
            m_font.m_face = *face;
        }
        integer("size", m_font.m_size, INT_MIN, INT_MAX, false);
    }

    void readCommon() {
        if (m_commonLine != 0) {
            fail(m_line.number, "a second \"common\" line (the first is line " +
                                    std::to_string(m_commonLine) + ")");
            return;
        }
        // Set before the fields are read; 0 means that no common line has been seen.
        m_commonLine = m_line.number;
        if (integer("lineHeight", m_font.m_lineHeight, 0) && integer("base", m_font.m_base) &&
            integer("scaleW", m_font.m_scaleW, 1) && integer("scaleH", m_font.m_scaleH, 1)) {
            integer("pages", m_pageCount, 1, BitmapFont::kMaxPages);
        }
    }

    void readPage() {
        BitmapFont::Page page;
        if (!integer("id", page.id, 0, BitmapFont::kMaxPages - 1)) {
            return;
        }
        const std::string* file = field("file");
        if (file == nullptr || file->empty()) {
            fail(m_line.number, "page " + std::to_string(page.id) + " has no file");
            return;
        }
        page.file = *file;
        page.path = ResourcePath::beside(m_sourcePath, page.file);
        // emplace leaves an existing entry alone and returns false in `second`, which is how a
        // repeated id shows. The line number is stored for finish to report.
        if (!m_pages.emplace(page.id, std::make_pair(page, m_line.number)).second) {
            fail(m_line.number, "page " + std::to_string(page.id) + " appears twice");
        }
    }

    void readChar() {
        BitmapFont::Glyph glyph;
        // The chain stops at the first bad field. Only "page" is optional; without it the glyph
        // keeps its default page.
        const bool read = codePoint("id", glyph.id) && integer("x", glyph.x, 0) &&
                          integer("y", glyph.y, 0) && integer("width", glyph.width, 0) &&
                          integer("height", glyph.height, 0) && integer("xoffset", glyph.xOffset) &&
                          integer("yoffset", glyph.yOffset) &&
                          integer("xadvance", glyph.xAdvance) &&
                          integer("page", glyph.page, 0, BitmapFont::kMaxPages - 1, false);
        if (!read) {
            return;
        }
        if (m_font.m_glyphs.size() >= static_cast<size_t>(BitmapFont::kMaxGlyphs)) {
            fail(m_line.number, "more than " + std::to_string(BitmapFont::kMaxGlyphs) + " glyphs");
            return;
        }
        // The size before the push_back is the slot the glyph will take: 2 for the third glyph.
        // Indexing first also means that a duplicate is never stored.
        if (!m_font.m_glyphIndex.emplace(glyph.id, m_font.m_glyphs.size()).second) {
            fail(m_line.number, "glyph " + std::to_string(glyph.id) + " appears twice");
            return;
        }
        m_font.m_glyphs.push_back(glyph);
        // Runs parallel to m_glyphs: entry i is the line of glyph i, so both must grow together.
        m_glyphLines.push_back(m_line.number);
    }

    void readKerning() {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        int amount = 0;
        if (!codePoint("first", first) || !codePoint("second", second) ||
            !integer("amount", amount)) {
            return;
        }
        if (m_font.m_kernings.size() >= static_cast<size_t>(BitmapFont::kMaxKernings)) {
            fail(m_line.number,
                 "more than " + std::to_string(BitmapFont::kMaxKernings) + " kerning pairs");
            return;
        }
        // getKerning builds its key with the same argument order, first then second; the two must
        // stay in step.
        if (!m_font.m_kernings.emplace(BitmapFont::kerningKey(first, second), amount).second) {
            fail(m_line.number, "kerning " + std::to_string(first) + "," + std::to_string(second) +
                                    " appears twice");
        }
    }

    // The checks that need the whole file: pages against the common line, glyphs against pages.
    void finish() {
        if (m_commonLine == 0) {
            fail(0, "no \"common\" line");
            return;
        }
        // Appending in id order makes a page's position in the font equal to its id. With pages=2,
        // ids 0 and 1 must both be there.
        for (int id = 0; id < m_pageCount; ++id) {
            const auto found = m_pages.find(id);
            if (found == m_pages.end()) {
                fail(0, "page " + std::to_string(id) + " of " + std::to_string(m_pageCount) +
                            " is missing");
                return;
            }
            m_font.m_pages.push_back(found->second.first);
        }
        // The map is sorted, so its last entry has the highest id. With pages=2 and ids 0, 1 and 3
        // the loop above passes, and page 3 is reported here with its own line.
        if (!m_pages.empty() && m_pages.rbegin()->first >= m_pageCount) {
            fail(m_pages.rbegin()->second.second,
                 "page " + std::to_string(m_pages.rbegin()->first) + " is beyond the " +
                     std::to_string(m_pageCount) + " declared pages");
            return;
        }
        for (size_t i = 0; i < m_font.m_glyphs.size() && !failed(); ++i) {
            checkGlyph(m_font.m_glyphs[i], m_glyphLines[i]);
        }
    }

    void checkGlyph(const BitmapFont::Glyph& glyph, int line) {
        const std::string name = "glyph " + std::to_string(glyph.id);
        if (glyph.page >= m_pageCount) {
            fail(line, name + " is on page " + std::to_string(glyph.page) + ", which is missing");
            return;
        }
        // 64-bit sums: x and width are each up to INT_MAX.
        const long long right = static_cast<long long>(glyph.x) + glyph.width;
        const long long bottom = static_cast<long long>(glyph.y) + glyph.height;
        // Touching the edge is allowed: on a page 256 wide, x=250 with width=6 ends at 256 and
        // passes, while width=7 fails.
        if (right > m_font.m_scaleW || bottom > m_font.m_scaleH) {
            fail(line, name + " reaches outside the " + std::to_string(m_font.m_scaleW) + "x" +
                           std::to_string(m_font.m_scaleH) + " page");
        }
    }

    // Serves both as the prefix of log lines and as the base from which readPage derives page
    // paths.
    std::string m_sourcePath;
    BitmapFont m_font;
    FontLine m_line;
    int m_commonLine = 0;
    int m_pageCount = 0;
    // Page id -> page and the line it came from.
    std::map<int, std::pair<BitmapFont::Page, int>> m_pages;
    std::vector<int> m_glyphLines;
    std::string m_error;
    int m_errorLine = 0;
};

std::optional<BitmapFont> BitmapFont::parse(const std::string& text,
                                            const std::string& sourcePath) {
    return BitmapFontReader(sourcePath).read(text);
}

std::optional<BitmapFont> BitmapFont::loadFile(const std::string& path) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    std::string text;
    if (!FileUtils::shared().getContents(fullPath, text)) {
        Log::print("%s: cannot read the file", path.c_str());
        return std::nullopt;
    }
    // The resolved path goes on as the source path, so page paths are built from where the file
    // was found and not from the name the caller gave.
    return parse(text, fullPath);
}

// Null when the font lacks the code point. Otherwise the pointer leads into this font's own glyph
// list and must not outlive it.
const BitmapFont::Glyph* BitmapFont::findGlyph(std::uint32_t codePoint) const {
    const auto found = m_glyphIndex.find(codePoint);
    return found != m_glyphIndex.end() ? &m_glyphs[found->second] : nullptr;
}

// A pair without an entry gives 0, the same as a listed pair whose amount is 0.
int BitmapFont::getKerning(std::uint32_t first, std::uint32_t second) const {
    const auto found = m_kernings.find(kerningKey(first, second));
    return found != m_kernings.end() ? found->second : 0;
}

} // namespace engine
