// Writing and reading the replay file's lines.
#include "replay/ReplayFormat.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

using engine::InputEvent;
using engine::KeyCode;

// Written by header() and matched as the first word of the first line, so a changed spelling makes
// every existing recording unreadable.
constexpr const char* kMagic = "fusecell-replay";
constexpr int kLargestSide = 16384;
constexpr int kLargestFinger = 1000;
// One tick may hold the whole of the longest game (a window left idle ticks once on waking).
constexpr int kMostFramesPerTick = static_cast<int>(ReplayFormat::kMostFrames);

// One row pairs a key with its word in the file. The word must hold no whitespace, since lines are
// split on it.
struct KeyName {
    KeyCode key;
    const char* name;
};
// keyName() reads this table from key to word and readKey() from word to key, so one row serves
// both directions. Renaming a word breaks recordings that contain it.
constexpr KeyName kKeyNames[] = {
    {KeyCode::eUnknown, "unknown"},
    {KeyCode::eBack, "back"},
    {KeyCode::eMenu, "menu"},
    {KeyCode::eEnter, "enter"},
    {KeyCode::eSpace, "space"},
    {KeyCode::eLeft, "left"},
    {KeyCode::eRight, "right"},
    {KeyCode::eUp, "up"},
    {KeyCode::eDown, "down"},
    {KeyCode::eTab, "tab"},
    {KeyCode::eW, "w"},
    {KeyCode::eA, "a"},
    {KeyCode::eS, "s"},
    {KeyCode::eD, "d"},
    {KeyCode::eR, "r"},
    {KeyCode::ePause, "pause"},
};

struct TouchName {
    InputEvent::Kind kind;
    const char* name;
};
// These words open a touch line and share one namespace with "end", "tick", "key", "background",
// "foreground" and "resize". readBody() takes "end" and "tick" before this table is searched.
constexpr TouchName kTouchNames[] = {
    {InputEvent::Kind::eTouchBegan, "began"},
    {InputEvent::Kind::eTouchMoved, "moved"},
    {InputEvent::Kind::eTouchEnded, "ended"},
    {InputEvent::Kind::eTouchCancelled, "cancelled"},
};

// A key without a row is written as "unknown" and so reads back as eUnknown instead of making the
// line unreadable.
const char* keyName(KeyCode key) {
    for (const KeyName& entry : kKeyNames) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    return "unknown";
}

// Three states: an unset option becomes "saved", which is not the same as "off". parseSwitchText()
// turns it back into an unset option.
const char* switchText(const std::optional<bool>& value) {
    return !value ? "saved" : (*value ? "on" : "off");
}

// Runs of spaces, tabs and carriage returns all separate words, so a file with CRLF line ends
// reads the same. A blank line gives an empty list, which readLine() refuses.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word) {
        result.push_back(word);
    }
    return result;
}

// The whole text must be one number within low to high, both included. "12a" fails because parsing
// stops before the end, and " 12" and "+12" fail because from_chars skips neither spaces nor a
// plus sign. A number too large for the type comes back as an error. `value` is written on success
// alone.
template <typename Number>
bool parseWhole(const std::string& text, Number low, Number high, Number& value) {
    Number parsed{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (error != std::errc() || stop != end || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool parseSwitchText(const std::string& text, std::optional<bool>& value) {
    if (text == "saved") {
        value.reset();
    } else if (text == "on" || text == "off") {
        value = text == "on";
    } else {
        return false;
    }
    return true;
}

// Gives -1 for anything that is no hex digit. Capitals are read too, although fileText() writes
// small letters.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the file line by line, keeping the number of the line for the error.
class Reader {
public:
    // The text is copied because run() may cut its tail; the log is held by reference and must
    // outlive the reader.
    Reader(const std::string& text, ReplayLog& log) : m_text(text), m_log(log) {}

    // Good for one call: the stage, stamps and counters are not reset here. The log is cleared
    // first and filled as lines are read, so after a failure it holds whatever came before the bad
    // line.
    bool run(std::string& error) {
        m_log = ReplayLog();
        if (!m_text.empty() && m_text.back() != '\n') {
            // What a crash mid-write leaves; the lines before it still play.
            m_text.erase(
                m_text.find_last_of('\n') == std::string::npos ? 0 : m_text.find_last_of('\n') + 1);
        }
        std::istringstream stream(m_text);
        std::string line;
        while (std::getline(stream, line)) {
            ++m_lineNumber;
            if (!readLine(words(line))) {
                error = "line " + std::to_string(m_lineNumber) + ": " + m_why;
                return false;
            }
        }
        if (m_stage < kHeaderLines) {
            error =
                "line " + std::to_string(m_lineNumber + 1) + ": the file ends inside its header";
            return false;
        }
        // A recording without "end" is accepted as a run that was cut short; once "end" is there,
        // the "final" line is required.
        if (m_log.ended && !m_hasFinal) {
            error =
                "line " + std::to_string(m_lineNumber + 1) + ": \"end\" without its \"final\" line";
            return false;
        }
        return true;
    }

private:
    // The required header lines, the magic line included and the optional "balance" line not. It
    // must equal the number of cases in readHeader(), whose default case is stage 8.
    static constexpr int kHeaderLines = 9;

    // Returns false so that a check can be written as `test || fail(why)`. The reason is also a
    // flag: readBody() looks at whether it is still empty.
    bool fail(const std::string& why) {
        m_why = why;
        return false;
    }

    // Chooses the reader by how far the file has come: header, then body, then the single "final"
    // line after "end". The empty check comes first because everything after it looks at w[0].
    bool readLine(const std::vector<std::string>& w) {
        if (w.empty()) {
            return fail("an empty line");
        }
        if (m_stage < kHeaderLines) {
            return readHeader(w);
        }
        if (m_hasFinal) {
            return fail("nothing may follow the \"final\" line");
        }
        if (m_log.ended) {
            if (w.size() != 2 || w[0] != "final") {
                return fail("\"end\" must be followed by \"final none|HEX\"");
            }
            m_hasFinal = true;
            return ReplayFormat::parseFileText(w[1], m_log.finalSave) ||
                   fail("\"final\" takes none or hex bytes");
        }
        return readBody(w);
    }

    // `count` includes the name itself, so "frame" passes 3 and its message asks for 2 values.
    // Once this succeeds, the words up to w[count - 1] exist and may be indexed.
    bool expectHeader(const std::vector<std::string>& w, const char* name, std::size_t count) {
        if (w[0] != name || w.size() != count) {
            return fail(std::string("expected \"") + name + "\" with " + std::to_string(count - 1) +
                        (count == 2 ? " value" : " values"));
        }
        return true;
    }

    // Each call handles the line for the current stage and moves the stage on, which fixes the
    // order of the header. The cases must follow the order in which header() writes the lines.
    bool readHeader(const std::vector<std::string>& w) {
        const int stage = m_stage++;
        switch (stage) {
        case 0: {
            int version = 0;
            if (w.size() != 2 || w[0] != kMagic) {
                return fail("not a fusecell replay (it must begin with \"fusecell-replay 1\")");
            }
            if (!parseWhole(w[1], 1, 1000, version) || version != ReplayLog::kVersion) {
                return fail("replay version " + w[1] + " is not one this program plays");
            }
            return true;
        }
        case 1:
            // The type is spelled out because 0 and UINT32_MAX have different types, from which
            // the template could not deduce one.
            return expectHeader(w, "seed", 2) &&
                   (parseWhole<std::uint32_t>(w[1], 0, UINT32_MAX, m_log.seed) ||
                    fail("the seed is a number from 0 to 4294967295"));
        case 2:
            if (!expectHeader(w, "ads", 2)) {
                return false;
            }
            if (w[1] != "ready" && w[1] != "slow" && w[1] != "failing" && w[1] != "offline") {
                return fail("ads takes ready, slow, failing or offline");
            }
            m_log.adsMode = w[1];
            return true;
        case 3:
            if (!expectHeader(w, "generator", 2)) {
                return false;
            }
            if (w[1] != "lomir" && w[1] != "varek") {
                return fail("generator takes lomir or varek");
            }
            m_log.generator = w[1];
            return true;
        case 4:
            // The one optional line: a run under a balance file says which.
            if (w[0] == "balance" && !m_log.balance) {
                // Undoes the step taken above, so the next line meets stage 4 again and must be
                // "sound". A second "balance" line fails there, because the balance is already
                // set.
                --m_stage;
                // "none" parses but leaves the balance unset, so it is refused: a run without a
                // balance file has no such line. A bare "x", an empty text, passes.
                return expectHeader(w, "balance", 2) &&
                       ((ReplayFormat::parseFileText(w[1], m_log.balance) && m_log.balance) ||
                        fail("balance takes hex bytes"));
            }
            return expectHeader(w, "sound", 2) &&
                   (parseSwitchText(w[1], m_log.soundOn) || fail("sound takes on, off or saved"));
        case 5:
            return expectHeader(w, "music", 2) &&
                   (parseSwitchText(w[1], m_log.musicOn) || fail("music takes on, off or saved"));
        case 6:
            return expectHeader(w, "frame", 3) &&
                   parseSize(w[1], w[2], m_log.frameWidth, m_log.frameHeight);
        case 7:
            return expectHeader(w, "data.sav", 2) &&
                   (ReplayFormat::parseFileText(w[1], m_log.startSave) ||
                    fail("data.sav takes none or hex bytes"));
        default:
            return expectHeader(w, "settings.json", 2) &&
                   (ReplayFormat::parseFileText(w[1], m_log.startSettings) ||
                    fail("settings.json takes none or hex bytes"));
        }
    }

    bool parseSize(const std::string& width, const std::string& height, int& w, int& h) {
        if (!parseWhole(width, 1, kLargestSide, w) || !parseWhole(height, 1, kLargestSide, h)) {
            return fail("a size is two numbers from 1 to " + std::to_string(kLargestSide));
        }
        return true;
    }

    // Stamps may repeat but not fall: after tick 7 another 7 is accepted and 6 is refused. Events
    // sharing a tick keep their file order. Each failure here leaves a reason in m_why, which
    // readBody() relies on.
    bool readStamp(const std::string& text, std::uint64_t& tick) {
        if (!parseWhole<std::uint64_t>(text, 0, UINT64_MAX, tick)) {
            return fail("\"" + text + "\" is not a tick number");
        }
        if (tick < m_lastStamp) {
            return fail("tick " + text + " comes after tick " + std::to_string(m_lastStamp));
        }
        if (!withinLongestGame(tick, 0)) {
            return false;
        }
        m_lastStamp = tick;
        return true;
    }

    // The frames run by the end of `tick`: one a tick, and the extra frames of the long ticks
    // up to it (`extra` of this one besides those read). Past the longest game it is refused.
    bool withinLongestGame(std::uint64_t tick, std::uint64_t extra) {
        // The tick is compared with the limit first, so `limit - tick` cannot wrap below zero. For
        // example, one earlier long tick of 100 frames adds 99 extra, so tick 9999901 still fits
        // within 10000000 frames and tick 9999902 does not.
        const std::uint64_t limit = ReplayFormat::kMostFrames;
        if (tick > limit || m_extraFrames + extra > limit - tick) {
            return fail("tick " + std::to_string(tick) + " runs past the longest recording, " +
                        std::to_string(limit) + " frames");
        }
        return true;
    }

    // "end" and "tick" are taken out first, as they become no event. Any other line is stamped,
    // read by readEvent(), and added to the log once it has passed whole.
    bool readBody(const std::vector<std::string>& w) {
        const std::string& name = w[0];
        if (name == "end") {
            std::uint64_t tick = 0;
            if (w.size() != 2 || !readStamp(w[1], tick)) {
                return m_why.empty() ? fail("\"end\" takes the last tick") : false;
            }
            m_log.ended = true;
            m_log.endTick = tick;
            return true;
        }
        if (name == "tick") {
            return readLongTick(w);
        }
        ReplayEvent event;
        if (w.size() < 2 || !readStamp(w[1], event.tick)) {
            // An empty reason means the word count was wrong and readStamp() did not run;
            // otherwise its more exact message is kept.
            return m_why.empty() ? fail("\"" + name + "\" needs a tick number") : false;
        }
        if (!readEvent(name, w, event)) {
            return false;
        }
        m_log.events.push_back(event);
        return true;
    }

    // The stamp must be greater than the last one, not equal, because input with the same stamp is
    // delivered after that tick has run. After "began 7 ..." a "tick 7 3" is refused and "tick 8
    // 3" is accepted.
    bool readLongTick(const std::vector<std::string>& w) {
        ReplayLongTick tick;
        if (w.size() != 3) {
            return fail("\"tick\" takes a tick number and its frames");
        }
        if (!parseWhole<std::uint64_t>(w[1], 1, UINT64_MAX, tick.tick) ||
            tick.tick <= m_lastStamp) {
            return fail("tick " + w[1] + " must come after tick " + std::to_string(m_lastStamp) +
                        " (its input followed the tick)");
        }
        if (!parseWhole(w[2], 2, kMostFramesPerTick, tick.frames)) {
            return fail("a long tick runs 2 to " + std::to_string(kMostFramesPerTick) + " frames");
        }
        // The tick number already counts one frame for this tick, so a tick of 3 frames adds 2.
        const auto extra = static_cast<std::uint64_t>(tick.frames - 1);
        if (!withinLongestGame(tick.tick, extra)) {
            return false;
        }
        m_extraFrames += extra;
        // The events of this tick come after it, so their stamp may equal it.
        m_lastStamp = tick.tick;
        m_log.longTicks.push_back(tick);
        return true;
    }

    // Touches and keys leave event.kind at its default, eInput; the other lines set it. The word
    // count is tested before the words are indexed, and the short-circuit operators depend on that
    // order.
    bool readEvent(const std::string& name, const std::vector<std::string>& w, ReplayEvent& event) {
        for (const TouchName& touch : kTouchNames) {
            if (name == touch.name) {
                event.input.kind = touch.kind;
                if (w.size() != 5 || !parseWhole(w[2], 0, kLargestFinger, event.input.finger) ||
                    !ReplayFormat::parseFloat(w[3], event.input.location.x) ||
                    !ReplayFormat::parseFloat(w[4], event.input.location.y)) {
                    return fail(name + " takes TICK FINGER X Y (finger 0 to " +
                                std::to_string(kLargestFinger) + ", finite numbers)");
                }
                return true;
            }
        }
        if (name == "key") {
            return readKey(w, event);
        }
        if (name == "background" || name == "foreground") {
            event.kind = name == "background" ? ReplayEvent::Kind::eBackground
                                              : ReplayEvent::Kind::eForeground;
            return w.size() == 2 || fail(name + " takes only its tick");
        }
        if (name == "resize") {
            event.kind = ReplayEvent::Kind::eResize;
            return (w.size() == 4 || fail("resize takes TICK WIDTH HEIGHT")) &&
                   parseSize(w[2], w[3], event.width, event.height);
        }
        return fail("unknown line \"" + name + "\"");
    }

    bool readKey(const std::vector<std::string>& w, ReplayEvent& event) {
        if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) {
            return fail("key takes TICK NAME down|up");
        }
        event.input.kind =
            w[3] == "down" ? InputEvent::Kind::eKeyPressed : InputEvent::Kind::eKeyReleased;
        for (const KeyName& entry : kKeyNames) {
            if (w[2] == entry.name) {
                event.input.key = entry.key;
                return true;
            }
        }
        return fail("unknown key \"" + w[2] + "\"");
    }

    std::string m_text;
    ReplayLog& m_log;
    int m_lineNumber = 0;
    // Required header lines taken so far; at kHeaderLines the body begins.
    int m_stage = 0;
    bool m_hasFinal = false;
    // Shared by events, long ticks and "end", which keeps them in one order. Starting at 0 admits
    // input before the first tick.
    std::uint64_t m_lastStamp = 0;
    // The frames of the long ticks read so far beyond their one frame each.
    std::uint64_t m_extraFrames = 0;
    std::string m_why;
};

} // namespace

// The lines must come in the order readHeader() expects them. adsMode and generator are written as
// they are, so they must be among the words it accepts for the file to read back.
std::string ReplayFormat::header(const ReplayLog& log) {
    std::string text = std::string(kMagic) + " " + std::to_string(ReplayLog::kVersion) + "\n";
    text += "seed " + std::to_string(log.seed) + "\n";
    text += "ads " + log.adsMode + "\n";
    text += "generator " + log.generator + "\n";
    if (log.balance) {
        text += "balance " + fileText(log.balance) + "\n";
    }
    text += std::string("sound ") + switchText(log.soundOn) + "\n";
    text += std::string("music ") + switchText(log.musicOn) + "\n";
    text +=
        "frame " + std::to_string(log.frameWidth) + " " + std::to_string(log.frameHeight) + "\n";
    text += "data.sav " + fileText(log.startSave) + "\n";
    text += "settings.json " + fileText(log.startSettings) + "\n";
    return text;
}

// Each line ends in a newline, without which the reader would drop it as unfinished when it is the
// last.
std::string ReplayFormat::eventLine(const ReplayEvent& event) {
    const std::string tick = std::to_string(event.tick);
    switch (event.kind) {
    case ReplayEvent::Kind::eBackground:
        return "background " + tick + "\n";
    case ReplayEvent::Kind::eForeground:
        return "foreground " + tick + "\n";
    case ReplayEvent::Kind::eResize:
        return "resize " + tick + " " + std::to_string(event.width) + " " +
               std::to_string(event.height) + "\n";
    case ReplayEvent::Kind::eInput:
        break;
    }
    const InputEvent& input = event.input;
    if (input.kind == InputEvent::Kind::eKeyPressed ||
        input.kind == InputEvent::Kind::eKeyReleased) {
        return "key " + tick + " " + keyName(input.key) +
               (input.kind == InputEvent::Kind::eKeyPressed ? " down\n" : " up\n");
    }
    // Stays "began" if the kind has no row in the table.
    const char* name = "began";
    for (const TouchName& touch : kTouchNames) {
        if (touch.kind == input.kind) {
            name = touch.name;
        }
    }
    return std::string(name) + " " + tick + " " + std::to_string(input.finger) + " " +
           floatText(input.location.x) + " " + floatText(input.location.y) + "\n";
}

std::string ReplayFormat::longTickLine(const ReplayLongTick& tick) {
    return "tick " + std::to_string(tick.tick) + " " + std::to_string(tick.frames) + "\n";
}

// Both lines are made as one text because the reader refuses an "end" that has no "final" after
// it.
std::string ReplayFormat::endLines(std::uint64_t endTick,
                                   const std::optional<std::string>& finalSave) {
    return "end " + std::to_string(endTick) + "\nfinal " + fileText(finalSave) + "\n";
}

// `log` is overwritten even when this fails, and `error` is set only then.
bool ReplayFormat::parse(const std::string& text, ReplayLog& log, std::string& error) {
    Reader reader(text, log);
    return reader.run(error);
}

// The two bytes "Hi" become "x4869", and an empty file becomes "x".
std::string ReplayFormat::fileText(const std::optional<std::string>& bytes) {
    if (!bytes) {
        return "none";
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes->size() * 2 + 1);
    // An empty file still differs from no file.
    text += 'x';
    for (const char c : *bytes) {
        // A plain char may be signed; without the cast a byte from 0x80 up could give a negative
        // index into the digits.
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

// Reverses fileText(). The length must be odd, the "x" plus whole pairs, which also guarantees
// that text[i + 1] exists in the loop. `bytes` is left alone on failure.
bool ReplayFormat::parseFileText(const std::string& text, std::optional<std::string>& bytes) {
    if (text == "none") {
        bytes.reset();
        return true;
    }
    if (text.empty() || text[0] != 'x' || text.size() % 2 != 1) {
        return false;
    }
    std::string decoded;
    decoded.reserve(text.size() / 2);
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        decoded += static_cast<char>(high * 16 + low);
    }
    bytes = std::move(decoded);
    return true;
}

// to_chars without a precision gives the shortest text that reads back as the same float, such as
// "0.1" for 0.1f, and ignores the locale, so the decimal sign is always a point.
std::string ReplayFormat::floatText(float value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

bool ReplayFormat::parseFloat(const std::string& text, float& value) {
    float parsed = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // from_chars also accepts "inf" and "nan", so finiteness needs its own test.
    if (error != std::errc() || stop != end || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}
