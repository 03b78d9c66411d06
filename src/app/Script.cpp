// Reading game scripts: one step per line, words separated by spaces, '#' starts a comment.
#include "app/Script.h"

#include "app/PlainNumber.h"
#include "engine/services/BoundedFileReader.h"

#include <filesystem>
#include <sstream>

namespace {

// Turns a script's text into a list of steps and start files, and refuses it at the first line
// that does not fit. Script::load reads the file and passes its text to Script::parse, which
// splits each line into words with a LineReader and hands it to readStartFile or readStep. Those
// take words from the front, and helpers such as readPoint and checkValues judge them. A refusal
// travels back as false, with the message kept in the LineReader. Whatever is left on a line after
// a step has been read is an error too.
constexpr int kDefaultDragMoves = 10;
constexpr int kMostDragMoves = 600;

// What an "expect" may check, with how many words follow the subject (a negative count: at
// least that many, the rest of the line belonging to the last one).
struct Subject {
    const char* name;
    int words;
};
constexpr Subject kSubjects[] = {
    {"score", 1}, {"best", 1},    {"free", 1},    {"cell", 3},   {"popup", 1},      {"touch", 1},
    {"sound", 1}, {"nosound", 1}, {"setting", 2}, {"saved", -2}, {"analytics", -1}, {"music", 1},
};
// Fields of the save file an "expect saved" may name, with how many values follow.
struct SavedField {
    const char* name;
    int values;
};
// The field's own name is not counted: "expect saved cell 2 3 M" has four words after saved, and
// the 3 here covers the last three.
constexpr SavedField kSavedFields[] = {{"gameover", 1}, {"score", 1},  {"best", 1},
                                       {"playon", 1},   {"mcount", 1}, {"cell", 3}};

// The words of one line and a position in them. Taking a word only moves m_next, so m_words stays
// as it was built and a reference from peek stays good for the life of the reader.
class LineReader {
public:
    LineReader(int number, const std::string& text) : m_number(number) {
        // Without a '#', find gives npos and the whole line is kept. A '#' inside a word cuts
        // there too: "shot a#b" reads as "shot a".
        std::istringstream words(text.substr(0, text.find('#')));
        for (std::string word; words >> word;) {
            m_words.push_back(word);
        }
    }

    bool empty() const { return m_words.empty(); }
    int number() const { return m_number; }
    std::size_t left() const { return m_words.size() - m_next; }
    bool atEnd() const { return m_next >= m_words.size(); }
    // Needs a word to be left; parse skips empty lines before it peeks.
    const std::string& peek() const { return m_words[m_next]; }
    // Past the end this gives an empty word instead of failing, so callers can test a missing word
    // in the same place as a wrong one.
    std::string take() { return atEnd() ? std::string() : m_words[m_next++]; }
    // Takes all the words still left, so the line is at its end afterwards.
    std::vector<std::string> rest() {
        std::vector<std::string> words(m_words.begin() + static_cast<long>(m_next), m_words.end());
        m_next = m_words.size();
        return words;
    }

    // Returns false so that a reader can write "check || line.fail(why)" and pass the result
    // straight up.
    bool fail(const std::string& why) {
        m_error = "line " + std::to_string(m_number) + ": " + why;
        return false;
    }
    const std::string& error() const { return m_error; }

private:
    int m_number;
    std::vector<std::string> m_words;
    std::size_t m_next = 0;
    std::string m_error;
};

// Numbers go through the one parser of the command lines and scripts, which looks at every byte
// of the word: strtod alone stops at a NUL byte and would take "5\0x" as 5.
bool toNumber(const std::string& word, double& value) {
    return PlainNumber::parseDecimal(word, value);
}

bool toWhole(const std::string& word, int low, int high, int& value) {
    return PlainNumber::parse(word, low, high, value);
}

// Takes exactly the words that belong to the point and leaves the rest, which lets a drag read
// "to" and a second point from the same line.
bool readPoint(LineReader& line, ScriptPoint& point) {
    const std::string first = line.take();
    if (first == "hold") {
        point.kind = ScriptPoint::Kind::eHold;
        return toWhole(line.take(), 0, 2, point.index) || line.fail("a hold is 0, 1 or 2");
    }
    if (first == "gift") {
        point.kind = ScriptPoint::Kind::eGift;
        return true;
    }
    if (first == "cell") {
        point.kind = ScriptPoint::Kind::eCell;
        return (toWhole(line.take(), 0, 5, point.column) &&
                toWhole(line.take(), 0, 5, point.row)) ||
               line.fail("a cell is a column and a row, each 0 to 5");
    }
    if (first == "node") {
        point.kind = ScriptPoint::Kind::eNode;
        point.name = line.take();
        return !point.name.empty() || line.fail("node needs a name");
    }
    // No keyword matched, so the word already taken must be X and the next one is Y.
    double x = 0.0;
    double y = 0.0;
    if (!toNumber(first, x) || !toNumber(line.take(), y)) {
        return line.fail("a point is X Y in design points, hold I, gift, cell C R or node NAME");
    }
    point.kind = ScriptPoint::Kind::eAt;
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    return true;
}

// A screenshot's name becomes a file in the screenshot folder, so it may not name a path.
bool isPlainName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files. The list of allowed
    // characters below has no '/', so the name cannot lead into another folder.
    if (name.empty() || name.size() > 100 || name[0] == '.') {
        return false;
    }
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

bool isCellValue(const std::string& value) {
    return value == "." || value == "M" || value == "L" || value == "G" ||
           (value.size() == 1 && value[0] >= '1' && value[0] <= '6');
}

// The values of a check, so that a typo is found before the run rather than as a failed check.
bool checkValues(LineReader& line, const std::string& subject,
                 const std::vector<std::string>& values) {
    // Only there to receive parsed numbers: the step keeps the words as text, and this function
    // just accepts or refuses them. The values are indexed without a size check, so the caller
    // must have matched their count to the subject first.
    int number = 0;
    if (subject == "cell") {
        if (!toWhole(values[0], 0, 5, number) || !toWhole(values[1], 0, 5, number)) {
            return line.fail("a cell is a column and a row, each 0 to 5");
        }
        return isCellValue(values[2]) || line.fail("a cell holds 1 to 6, M, L, G or .");
    }
    if (subject == "popup") {
        const std::string& name = values[0];
        return name == "pause" || name == "playon" || name == "gameover" || name == "chance" ||
               name == "none" || line.fail("a popup is pause, playon, gameover, chance or none");
    }
    if (subject == "touch" || subject == "music") {
        return values[0] == "on" || values[0] == "off" || line.fail(subject + " is on or off");
    }
    const bool counted = subject == "score" || subject == "best" || subject == "free" ||
                         subject == "gameover" || subject == "playon" || subject == "mcount";
    // The upper bound still fits a 32-bit int, whose largest value is 2147483647.
    if (counted && !toWhole(values[0], 0, 2000000000, number)) {
        return line.fail(subject + " takes a whole number");
    }
    // Subjects without a rule above, such as sound, setting and analytics, have only their number
    // of values checked.
    return true;
}

// Leaves the subject as the first of step.words and its values after it, in the order written. The
// count is settled before any value is looked at.
bool readExpect(LineReader& line, ScriptStep& step) {
    const std::string subject = line.take();
    for (const Subject& known : kSubjects) {
        if (subject != known.name) {
            continue;
        }
        step.words.push_back(subject);
        const std::vector<std::string> values = line.rest();
        const int count = static_cast<int>(values.size());
        // A cell with 3 needs exactly three values, while saved with -2 accepts two or more here
        // and gets its exact count from the field below.
        const bool fits = known.words >= 0 ? count == known.words : count >= -known.words;
        if (!fits) {
            return line.fail("expect " + subject + " takes " +
                             std::to_string(known.words >= 0 ? known.words : -known.words) +
                             (known.words >= 0 ? "" : " or more") + " values");
        }
        step.words.insert(step.words.end(), values.begin(), values.end());
        if (subject != "saved") {
            return checkValues(line, subject, values);
        }
        // values[0] names the field, and there is one because saved has at least two values by
        // now.
        for (const SavedField& field : kSavedFields) {
            if (values[0] == field.name) {
                if (count != field.values + 1) {
                    return line.fail("expect saved " + values[0] + " takes " +
                                     std::to_string(field.values) + " values");
                }
                // The field's name is dropped and the rest checked under it as the subject, so
                // "saved cell 2 3 M" follows the same rules as "cell 2 3 M".
                return checkValues(line, values[0],
                                   std::vector<std::string>(values.begin() + 1, values.end()));
            }
        }
        return line.fail("expect saved knows gameover, score, best, playon, mcount and cell");
    }
    return line.fail("expect needs one of score, best, free, cell, popup, touch, sound, nosound, "
                     "music, setting, saved, analytics");
}

bool readFrames(LineReader& line, ScriptStep& step) {
    // readStep only peeked at the verb, so it is still there to be taken here.
    const std::string verb = line.take();
    if (verb == "tick") {
        step.kind = ScriptStep::Kind::eTick;
        return toWhole(line.take(), 1, Script::kMostFrames, step.count) ||
               line.fail("tick takes a number of frames from 1 to " +
                         std::to_string(Script::kMostFrames));
    }
    step.kind = ScriptStep::Kind::eWait;
    double seconds = 0.0;
    // Waiting has the same ceiling as tick, counted at 60 frames a second: "wait 2.5" is held
    // against kMostFrames as 150. Zero and negative times are refused.
    if (!toNumber(line.take(), seconds) || seconds <= 0.0 || seconds * 60.0 > Script::kMostFrames) {
        return line.fail("wait takes seconds, more than 0 and at most " +
                         std::to_string(Script::kMostFrames / 60));
    }
    step.seconds = seconds;
    return true;
}

bool readStep(LineReader& line, ScriptStep& step) {
    // A reference into the reader's words, which stays valid when the verb is taken below because
    // taking removes nothing.
    const std::string& verb = line.peek();
    if (verb == "tick" || verb == "wait") {
        return readFrames(line, step);
    }
    line.take();
    if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
        step.kind = verb == "down"   ? ScriptStep::Kind::eDown
                    : verb == "move" ? ScriptStep::Kind::eMove
                    : verb == "up"   ? ScriptStep::Kind::eUp
                                     : ScriptStep::Kind::eTap;
        return readPoint(line, step.from);
    }
    if (verb == "drag") {
        step.kind = ScriptStep::Kind::eDrag;
        // Stands unless the line ends with "in N", which overwrites it further down.
        step.count = kDefaultDragMoves;
        if (!readPoint(line, step.from)) {
            return false;
        }
        if (line.take() != "to") {
            return line.fail("drag is: drag POINT to POINT [in MOVES]");
        }
        if (!readPoint(line, step.to)) {
            return false;
        }
        // The two takes run left to right: the first must be "in", and only then is the next word
        // read as the number of moves.
        if (!line.atEnd() &&
            (line.take() != "in" || !toWhole(line.take(), 1, kMostDragMoves, step.count))) {
            return line.fail("a drag's moves are: in N, N from 1 to " +
                             std::to_string(kMostDragMoves));
        }
        return true;
    }
    if (verb == "key") {
        step.kind = ScriptStep::Kind::eKey;
        step.text = line.take();
        // The name is tried now, so a misspelt key stops the script at reading and not in the
        // middle of a run.
        return ScriptStep::keyNamed(step.text) != engine::KeyCode::eUnknown ||
               line.fail(std::string("a key is one of: ") + ScriptStep::kKeyNames);
    }
    if (verb == "shot") {
        step.kind = ScriptStep::Kind::eShot;
        step.text = line.take();
        if (!isPlainName(step.text)) {
            return line.fail("a screenshot's name is letters, digits, '-', '_' and '.', "
                             "not a path");
        }
        // "end" becomes "end.png" and "end.png" stays. The length is tested first because size() -
        // 4 would wrap around on a shorter name. The comparison minds case, so "end.PNG" becomes
        // "end.PNG.png".
        if (step.text.size() < 4 || step.text.compare(step.text.size() - 4, 4, ".png") != 0) {
            step.text += ".png";
        }
        return true;
    }
    if (verb == "expect") {
        step.kind = ScriptStep::Kind::eExpect;
        return readExpect(line, step);
    }
    return line.fail("unknown step " + verb);
}

// "start save FILE" or "start settings FILE": which game file, from which file of the script's.
bool readStartFile(LineReader& line, std::vector<Script::StartFile>& startFiles) {
    const std::string kind = line.take();
    const char* gameFile = kind == "save"       ? "data.sav"
                           : kind == "settings" ? "settings.json"
                                                : nullptr;
    if (gameFile == nullptr) {
        return line.fail("a start line is start save FILE or start settings FILE");
    }
    const std::string path = line.take();
    // An absolute path would replace the script's folder when load joins the two, so it is refused
    // here.
    if (path.empty() || path[0] == '/') {
        return line.fail("a start file is named relative to the script's folder");
    }
    // Each game file may be given once; a second "start save" line is an error and does not
    // replace the first.
    for (const Script::StartFile& startFile : startFiles) {
        if (startFile.gameFile == gameFile) {
            return line.fail(std::string("the game starts from one ") + gameFile);
        }
    }
    startFiles.push_back({gameFile, path});
    return true;
}

} // namespace

// Collects into local lists and moves them into the script only at the end, so a refused text
// leaves the script as it was. Start file paths are kept as written; load places them in the
// script's folder.
bool Script::parse(const std::string& text, Script& script, std::string& error) {
    std::vector<ScriptStep> steps;
    std::vector<StartFile> startFiles;
    std::istringstream lines(text);
    int number = 0;
    for (std::string content; std::getline(lines, content);) {
        // Blank and comment lines are counted as well, so the number in a message is the line's
        // place in the text, starting at 1.
        LineReader line(++number, content);
        if (line.empty()) {
            continue;
        }
        if (line.peek() == "start") {
            line.take();
            // The files are laid before the first frame, so they come before every step.
            if (!steps.empty()) {
                error = "line " + std::to_string(number) + ": start lines come before every step";
                return false;
            }
            if (!readStartFile(line, startFiles)) {
                error = line.error();
                return false;
            }
            if (!line.atEnd()) {
                // A complete start line with a word too many is refused, as in "start save a.sav
                // b.sav", which reports b.sav.
                error = "line " + std::to_string(number) + ": unexpected " + line.take();
                return false;
            }
            continue;
        }
        ScriptStep step;
        step.line = number;
        if (!readStep(line, step)) {
            error = line.error();
            return false;
        }
        // Catches words after a complete step: "tap gift now" is refused with "unexpected now".
        if (!line.atEnd()) {
            error = "line " + std::to_string(number) + ": unexpected " + line.take();
            return false;
        }
        steps.push_back(std::move(step));
    }
    script.m_steps = std::move(steps);
    script.m_startFiles = std::move(startFiles);
    return true;
}

bool Script::load(const std::string& path, Script& script, std::string& error) {
    std::string text;
    std::string why;
    // The read is bounded by kFileLimit, and a missing file gets its own wording while other
    // failures pass on the reader's reason.
    const engine::BoundedFileReader::Status status =
        engine::BoundedFileReader::read(path, kFileLimit, text, why);
    if (status != engine::BoundedFileReader::Status::eOk) {
        error = "cannot read the script " + path + ": " +
                (status == engine::BoundedFileReader::Status::eMissing ? "no such file" : why);
        return false;
    }
    if (!parse(text, script, error)) {
        error = path + ", " + error;
        return false;
    }
    // Start files are found beside the script, whatever the current folder is relative to it:
    // "tests/a.txt" with "start save full.sav" gives "tests/full.sav". A script path without a
    // folder leaves the name unchanged.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (StartFile& startFile : script.m_startFiles) {
        startFile.path = (folder / startFile.path).string();
    }
    return true;
}
