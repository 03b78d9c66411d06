// Game scripts as text: every step and check a script may hold, and the mistakes a person makes
// writing one, each refused with its line.
#include "app/Script.h"

#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the text form of game scripts through Script::parse, which takes the script as a string,
// and Script::load, which reads it from a file. The well-formed lines mostly go through onlyStep,
// which expects exactly one step and returns it for its fields to be compared. Its expectations do
// not stop the test, so after a failed parse it returns a default ScriptStep instead of calling
// front() on an empty vector. The refused scripts are kept in tables and go to Script::parse
// directly, because there the exact error text matters.
ScriptStep onlyStep(const std::string& line) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::parse(line, script, error)) << line << ": " << error;
    EXPECT_EQ(script.steps().size(), 1u) << line;
    return script.steps().empty() ? ScriptStep() : script.steps().front();
}

TEST(ScriptTest, StepsAndTheirValues) {
    using Kind = ScriptStep::Kind;
    using Point = ScriptPoint::Kind;
    // The count field is shared: frames for tick here, moves for drag below.
    EXPECT_EQ(onlyStep("tick 30").count, 30);
    EXPECT_DOUBLE_EQ(onlyStep("wait 0.25").seconds, 0.25);
    const ScriptStep tap = onlyStep("tap 320 100.5");
    EXPECT_EQ(tap.kind, Kind::eTap);
    // A step with one point keeps it in from; to is read only for a drag.
    EXPECT_EQ(tap.from.kind, Point::eAt);
    EXPECT_FLOAT_EQ(tap.from.x, 320.0f);
    EXPECT_FLOAT_EQ(tap.from.y, 100.5f);
    // The highest hold there is: the mistakes below show that hold 3 is refused.
    EXPECT_EQ(onlyStep("down hold 2").from.index, 2);
    EXPECT_EQ(onlyStep("move gift").from.kind, Point::eGift);
    const ScriptStep up = onlyStep("up cell 4 1");
    EXPECT_EQ(up.kind, Kind::eUp);
    EXPECT_EQ(up.from.column, 4);
    EXPECT_EQ(up.from.row, 1);
    const ScriptStep drag = onlyStep("drag hold 0 to cell 2 3 in 4");
    EXPECT_EQ(drag.kind, Kind::eDrag);
    EXPECT_EQ(drag.from.kind, Point::eHold);
    EXPECT_EQ(drag.to.kind, Point::eCell);
    EXPECT_EQ(drag.count, 4);
    // Without the "in" part a drag gets 10 moves. Bare coordinates on both sides of "to" also show
    // that the parser takes two numbers as one point.
    EXPECT_EQ(onlyStep("drag 1 2 to 3 4").count, 10);
    EXPECT_EQ(onlyStep("tap node BtnPause").from.name, "BtnPause");
    EXPECT_EQ(onlyStep("key back").kind, Kind::eKey);
    // The extension is added only when it is missing: after-merge becomes after-merge.png, while
    // end.png stays as it is and does not become end.png.png.
    EXPECT_EQ(onlyStep("shot after-merge").text, "after-merge.png");
    EXPECT_EQ(onlyStep("shot end.png").text, "end.png");
    // The word expect itself is dropped and the rest stays as text, numbers included, so the first
    // word names the check.
    EXPECT_EQ(onlyStep("expect cell 0 0 M").words,
              (std::vector<std::string>{"cell", "0", "0", "M"}));
    EXPECT_EQ(onlyStep("expect saved cell 5 5 .").words,
              (std::vector<std::string>{"saved", "cell", "5", "5", "."}));
    // The lone dash is kept as a word of its own, so the words after it keep their positions.
    EXPECT_EQ(onlyStep("expect analytics reward_ads - chance").words,
              (std::vector<std::string>{"analytics", "reward_ads", "-", "chance"}));
}

TEST(ScriptTest, CommentsBlankLinesAndLineNumbers) {
    Script script;
    std::string error;
    ASSERT_TRUE(
        Script::parse("# a turn\n\n  tap 1 2   # the pause button\nwait 1\n", script, error))
        << error;
    // This has to stop the test on failure, since the next lines index both steps.
    ASSERT_EQ(script.steps().size(), 2u);
    EXPECT_EQ(script.steps()[0].line, 3);
    EXPECT_EQ(script.steps()[1].line, 4);
}

TEST(ScriptTest, MistakesNameTheirLine) {
    // Each text is a whole script and each error the complete message, so rewording a message in
    // the parser means changing it here too. Limits are tried from just outside: 0 and 36001
    // frames for a range of 1 to 36000, column 6 for columns 0 to 5.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"jump 3", "line 1: unknown step jump"},
        {"tick", "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick 0", "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick 2.5", "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick 36001", "line 1: tick takes a number of frames from 1 to 36000"},
        {"wait -1", "line 1: wait takes seconds, more than 0 and at most 600"},
        {"wait nan", "line 1: wait takes seconds, more than 0 and at most 600"},
        {"tap 3", "line 1: a point is X Y in design points, hold I, gift, cell C R or node NAME"},
        {"tap hold 3", "line 1: a hold is 0, 1 or 2"},
        {"tap cell 6 0", "line 1: a cell is a column and a row, each 0 to 5"},
        {"tap node", "line 1: node needs a name"},
        {"tap 1 2 3", "line 1: unexpected 3"},
        {"drag hold 0 cell 1 1", "line 1: drag is: drag POINT to POINT [in MOVES]"},
        {"drag hold 0 to gift in 0", "line 1: a drag's moves are: in N, N from 1 to 600"},
        {"key home", "line 1: a key is one of: back Escape Left Right Up Down W A S D Enter "
                     "Space R Tab"},
        {"key enter", "line 1: a key is one of: back Escape Left Right Up Down W A S D Enter "
                      "Space R Tab"},
        {"key", "line 1: a key is one of: back Escape Left Right Up Down W A S D Enter Space R "
                "Tab"},
        {"shot ../../etc/passwd", "line 1: a screenshot's name is letters, digits, '-', '_' and "
                                  "'.', not a path"},
        {"shot .hidden", "line 1: a screenshot's name is letters, digits, '-', '_' and '.', not "
                         "a path"},
        {"expect", "line 1: expect needs one of score, best, free, cell, popup, touch, sound, "
                   "nosound, music, setting, saved, analytics"},
        {"expect score", "line 1: expect score takes 1 values"},
        {"expect cell 1 2", "line 1: expect cell takes 3 values"},
        {"expect saved", "line 1: expect saved takes 2 or more values"},
        {"expect saved cell 1 2", "line 1: expect saved cell takes 3 values"},
        {"expect saved colour red", "line 1: expect saved knows gameover, score, best, playon, "
                                    "mcount and cell"},
        {"expect cell 6 0 1", "line 1: a cell is a column and a row, each 0 to 5"},
        {"expect cell 0 0 7", "line 1: a cell holds 1 to 6, M, L, G or ."},
        {"expect saved cell 0 x 1", "line 1: a cell is a column and a row, each 0 to 5"},
        {"expect score ten", "line 1: score takes a whole number"},
        {"expect saved gameover yes", "line 1: gameover takes a whole number"},
        {"expect popup settings", "line 1: a popup is pause, playon, gameover, chance or none"},
        {"expect touch maybe", "line 1: touch is on or off"},
        {"expect music loud", "line 1: music is on or off"},
        {"expect music", "line 1: expect music takes 1 values"},
        {"tick 1\n\ntap", "line 3: a point is X Y in design points, hold I, gift, cell C R or "
                          "node NAME"},
        {"start game a.sav", "line 1: a start line is start save FILE or start settings FILE"},
        {"start", "line 1: a start line is start save FILE or start settings FILE"},
        {"start save", "line 1: a start file is named relative to the script's folder"},
        {"start save /etc/data.sav",
         "line 1: a start file is named relative to the script's folder"},
        {"start save a.sav b.sav", "line 1: unexpected b.sav"},
        {"start save a.sav\nstart save b.sav", "line 2: the game starts from one data.sav"},
        // The files are laid before the first frame: a start line after a step would mislead.
        {"tick 1\nstart save a.sav", "line 2: start lines come before every step"},
    };
    // A new script and error for each row keep one row's result from hiding another's. The checks
    // do not stop the loop, so one run reports every row that fails, named by its text.
    for (const auto& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(Script::parse(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        // Steps read before the mistake must not be left behind: in "tick 1\n\ntap" the first line
        // is good, yet the script has to end up empty.
        EXPECT_TRUE(script.steps().empty()) << c.text;
    }
}

// A number is the whole word in plain digits: a NUL byte or any other tail after the digits,
// a sign, an exponent or hexadecimal is refused rather than read as the digits before it.
TEST(ScriptTest, NumbersAreWholeWordsOfPlainDigits) {
    using namespace std::string_literals;
    // The texts are std::string and not const char* because some hold a NUL byte. With the s
    // suffix "tick 5\0" keeps all 7 characters; as a C string it would end after the 5 and be the
    // valid "tick 5".
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"tick 5\0"s, "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick 5\0"
         "9"s,
         "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick 1e2", "line 1: tick takes a number of frames from 1 to 36000"},
        {"tick +3", "line 1: tick takes a number of frames from 1 to 36000"},
        {"wait 1\0.5"s, "line 1: wait takes seconds, more than 0 and at most 600"},
        {"wait 0x10", "line 1: wait takes seconds, more than 0 and at most 600"},
        {"wait 1e1", "line 1: wait takes seconds, more than 0 and at most 600"},
        {"wait .5", "line 1: wait takes seconds, more than 0 and at most 600"},
        {"tap 3\0 4"s,
         "line 1: a point is X Y in design points, hold I, gift, cell C R or node NAME"},
        {"tap 3 4."s,
         "line 1: a point is X Y in design points, hold I, gift, cell C R or node NAME"},
        {"tap hold 1\0"s, "line 1: a hold is 0, 1 or 2"},
        {"drag gift to gift in 4\0"s, "line 1: a drag's moves are: in N, N from 1 to 600"},
        {"expect score 0\0"s, "line 1: score takes a whole number"},
        {"expect cell 1\0 0 M"s, "line 1: a cell is a column and a row, each 0 to 5"},
    };
    for (const auto& c : cases) {
        Script script;
        std::string error;
        // Pass the string itself, not c_str(), which would lose everything from the NUL on.
        EXPECT_FALSE(Script::parse(c.text, script, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // The rule does not shut out ordinary numbers. A leading minus is fine for a coordinate,
    // though a plus is refused for tick, and a fraction is fine with digits on both sides of the
    // point, unlike ".5" and "4." above.
    EXPECT_FLOAT_EQ(onlyStep("tap -4 1136").from.x, -4.0f);
    EXPECT_DOUBLE_EQ(onlyStep("wait 1.5").seconds, 1.5);
}

TEST(ScriptTest, FilesAreReadBoundedAndNamedInErrors) {
    testsupport::TempDirectory folder;
    { std::ofstream(folder.file("turn.script")) << "tick 2\nexpect score 0\n"; }
    Script script;
    std::string error;
    // The same script and error objects serve every load in this test, so a load must replace what
    // the one before it left.
    ASSERT_TRUE(Script::load(folder.file("turn.script"), script, error)) << error;
    EXPECT_EQ(script.steps().size(), 2u);

    { std::ofstream(folder.file("bad.script")) << "tick 2\ntick x\n"; }
    EXPECT_FALSE(Script::load(folder.file("bad.script"), script, error));
    EXPECT_EQ(error, folder.file("bad.script") +
                         ", line 2: tick takes a number of frames from 1 to 36000");
    // Start files are named relative to the script's folder, wherever the program runs.
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the load below reads it.
        std::ofstream(folder.file("started.script"))
            << "# a saved game\nstart save start/game.sav\nstart settings seen.json\ntick 1\n";
    }
    ASSERT_TRUE(Script::load(folder.file("started.script"), script, error)) << error;
    ASSERT_EQ(script.startFiles().size(), 2u);
    // The word after start picks the file the game will find, whatever the source is called: save
    // gives data.sav, and settings gives settings.json even from seen.json.
    EXPECT_EQ(script.startFiles()[0].gameFile, "data.sav");
    EXPECT_EQ(script.startFiles()[0].path, folder.file("start/game.sav"));
    EXPECT_EQ(script.startFiles()[1].gameFile, "settings.json");
    EXPECT_EQ(script.startFiles()[1].path, folder.file("seen.json"));
    // Start lines are not steps, so only tick 1 counts. The two steps loaded from turn.script are
    // gone too.
    EXPECT_EQ(script.steps().size(), 1u);

    EXPECT_FALSE(Script::load(folder.file("none.script"), script, error));
    EXPECT_EQ(error, "cannot read the script " + folder.file("none.script") + ": no such file");
    // The folder exists, so this is a different refusal from the missing file above. Only part of
    // the message is compared.
    EXPECT_FALSE(Script::load(folder.path(), script, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

} // namespace
