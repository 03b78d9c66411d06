// The replay file's text: everything written reads back exactly (floats to the bit, any bytes),
// and a file that is not a replay is refused with its line and the reason.
#include "replay/ReplayFormat.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::InputEvent;

// The event's own kind stays at its default, which stands for input; a resize or background event
// has to set it.
ReplayEvent touch(std::uint64_t tick, InputEvent::Kind kind, int finger, float x, float y) {
    ReplayEvent event;
    event.tick = tick;
    event.input.kind = kind;
    event.input.finger = finger;
    event.input.location = {x, y};
    return event;
}

// Lets floats be compared by their bits: with == a -0.0f that came back as 0.0f would still count
// as equal. Copying the bytes with memcpy is the defined way to see them.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The counter is an int because an eight-bit one would wrap to 0 after 255 and never reach the
// limit. Byte 0 comes first, so the result must be handled by its length, not as a C string.
std::string allBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

constexpr const char* kHeader =
    "fusecell-replay 1\nseed 5\nads ready\ngenerator lomir\nsound saved\nmusic saved\n"
    "frame 640 1136\ndata.sav none\nsettings.json none\n";

TEST(ReplayFormatTest, AWrittenRunReadsBackExactly) {
    ReplayLog log;
    // The largest 32-bit unsigned value: reading it through a signed 32-bit number would fail
    // here. musicOn is left unset below while soundOn is false, so that "off" and "no value" are
    // seen to stay apart.
    log.seed = 4294967295u;
    log.adsMode = "slow";
    log.generator = "varek";
    log.soundOn = false;
    log.frameWidth = 900;
    log.frameHeight = 1600;
    log.startSave = allBytes();
    log.startSettings = std::string();
    // Values that a short decimal form would lose. The last is the next float above 320, about
    // 320.00003, which six significant digits would turn into 320; the denormal and the maximum
    // stand at the two ends of the positive range.
    const float odd[] = {0.1f,
                         1.0f / 3.0f,
                         568.05438f,
                         -0.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::nextafter(320.0f, 1000.0f)};
    std::string text = ReplayFormat::header(log);
    std::vector<ReplayEvent> events;
    // Each value is written as x and, negated, as y, so both signs are covered. The index serves
    // as tick and finger too, which gives rising ticks from 0 to 6.
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        events.push_back(
            touch(i, InputEvent::Kind::eTouchMoved, static_cast<int>(i), odd[i], -odd[i]));
    }
    ReplayEvent key;
    key.tick = 9;
    key.input.kind = InputEvent::Kind::eKeyReleased;
    key.input.key = engine::KeyCode::eBack;
    ReplayEvent resize;
    resize.tick = 9;
    resize.kind = ReplayEvent::Kind::eResize;
    resize.width = 1280;
    resize.height = 720;
    ReplayEvent background;
    background.tick = 12;
    background.kind = ReplayEvent::Kind::eBackground;
    for (const ReplayEvent& event : events) {
        text += ReplayFormat::eventLine(event);
    }
    // The long tick has to be written before the events stamped 9: a tick line must come after the
    // last tick already stamped, while several events may share one tick.
    text += ReplayFormat::longTickLine({9, 7});
    text += ReplayFormat::eventLine(key) + ReplayFormat::eventLine(resize);
    text += ReplayFormat::eventLine(touch(9, InputEvent::Kind::eTouchCancelled, 3, 1.5f, 2.5f));
    text += ReplayFormat::eventLine(background);
    // The length is given because the literal begins with a zero byte; without it the string would
    // be empty.
    text += ReplayFormat::endLines(40, std::string("\x00\xff\x10", 3));

    ReplayLog read;
    std::string error;
    ASSERT_TRUE(ReplayFormat::parse(text, read, error)) << error << "\n" << text;
    EXPECT_EQ(read.seed, log.seed);
    EXPECT_EQ(read.adsMode, "slow");
    EXPECT_EQ(read.generator, "varek");
    EXPECT_EQ(read.soundOn, std::optional<bool>(false));
    EXPECT_FALSE(read.musicOn.has_value());
    EXPECT_EQ(read.frameWidth, 900);
    EXPECT_EQ(read.frameHeight, 1600);
    EXPECT_EQ(read.startSave, log.startSave) << "every byte value survives";
    EXPECT_EQ(read.startSettings, std::optional<std::string>(std::string())) << "empty is not none";
    // The vector holds just the seven touches; the key, resize, cancelled touch and background
    // were added to the text directly, hence the 4. The check is an ASSERT because the lines below
    // index into the list.
    ASSERT_EQ(read.events.size(), events.size() + 4);
    for (std::size_t i = 0; i < std::size(odd); ++i) {
        EXPECT_EQ(bitsOf(read.events[i].input.location.x), bitsOf(odd[i])) << odd[i];
        EXPECT_EQ(bitsOf(read.events[i].input.location.y), bitsOf(-odd[i])) << odd[i];
        EXPECT_EQ(read.events[i].input.finger, static_cast<int>(i));
        EXPECT_EQ(read.events[i].tick, i);
    }
    // Events come back in the order of their lines, so the key follows the seven touches at index
    // 7, then the resize at 8, the cancelled touch at 9 and the background at 10.
    const ReplayEvent& readKey = read.events[std::size(odd)];
    EXPECT_EQ(readKey.input.kind, InputEvent::Kind::eKeyReleased);
    EXPECT_EQ(readKey.input.key, engine::KeyCode::eBack);
    EXPECT_EQ(read.events[std::size(odd) + 1].kind, ReplayEvent::Kind::eResize);
    EXPECT_EQ(read.events[std::size(odd) + 1].width, 1280);
    EXPECT_EQ(read.events[std::size(odd) + 2].input.kind, InputEvent::Kind::eTouchCancelled);
    EXPECT_EQ(read.events[std::size(odd) + 3].kind, ReplayEvent::Kind::eBackground);
    // A long tick is kept in its own list and adds nothing to the event count checked above.
    ASSERT_EQ(read.longTicks.size(), 1u);
    EXPECT_EQ(read.longTicks[0].tick, 9u);
    EXPECT_EQ(read.longTicks[0].frames, 7);
    EXPECT_TRUE(read.ended);
    EXPECT_EQ(read.endTick, 40u);
    EXPECT_EQ(read.finalSave, std::optional<std::string>(std::string("\x00\xff\x10", 3)));
}

// A run under a balance file carries the file's text on one optional line after the generator;
// a recording without it (every older one) plays by the built-in balance.
TEST(ReplayFormatTest, TheBalanceLineIsOptionalAndReadsBack) {
    ReplayLog log;
    log.balance = std::string("{\"scoring\": 1}\n", 15);
    const std::string header = ReplayFormat::header(log);
    // The neighbours are part of the searched text, so this pins the line's place as well as its
    // content. The 15 bytes become 30 hex digits after the x, from 7b for the brace to 0a for the
    // newline.
    EXPECT_NE(header.find("\ngenerator lomir\nbalance x7b2273636f72696e67223a20317d0a\nsound "),
              std::string::npos)
        << header;
    ReplayLog read;
    std::string error;
    ASSERT_TRUE(ReplayFormat::parse(header, read, error)) << error;
    EXPECT_EQ(read.balance, log.balance);
    ReplayLog plain;
    plain.seed = 5;
    EXPECT_EQ(ReplayFormat::header(plain), kHeader) << "no line without a balance file";
    // The same log is used again while it still holds the first balance, so this also shows that
    // parsing clears what an earlier parse left behind.
    ASSERT_TRUE(ReplayFormat::parse(kHeader, read, error)) << error;
    EXPECT_FALSE(read.balance.has_value());

    const std::string before = "fusecell-replay 1\nseed 1\nads ready\ngenerator lomir\n";
    const struct {
        std::string text;
        const char* error;
    } bad[] = {
        {before + "balance x0\n", "line 5: balance takes hex bytes"},
        {before + "balance none\n", "line 5: balance takes hex bytes"},
        {before + "balance\n", "line 5: expected \"balance\" with 1 value"},
        {before + "balance x7b\nbalance x7b\n", "line 6: expected \"sound\""},
    };
    for (const auto& c : bad) {
        ReplayLog refused;
        EXPECT_FALSE(ReplayFormat::parse(c.text, refused, error)) << c.text;
        // rfind with position 0 looks at the start alone, so this means "begins with"; the message
        // may go on after the expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ReplayFormatTest, ARunWithoutAnEndReadsAsUnfinished) {
    ReplayLog read;
    std::string error;
    // A crash can cut the last line short: the lines before it still play.
    ASSERT_TRUE(
        ReplayFormat::parse(std::string(kHeader) + "began 3 0 10 20\nmoved 4 0 1", read, error))
        << error;
    EXPECT_FALSE(read.ended);
    // The cut line has neither its y nor its newline and is dropped without an error. A line that
    // does end in a newline but has the wrong number of values is refused, as the table below
    // shows.
    EXPECT_EQ(read.events.size(), 1u);
}

// One refused text for the two suites below: line counts from 1 over the whole text, header
// included, and why is a piece that must occur somewhere in the message.
struct Malformed {
    const char* body;
    int line;
    const char* why;
};

class ReplayMalformedTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayMalformedTest, IsRefusedWithItsLine) {
    const Malformed& c = GetParam();
    std::string text = c.body;
    if (text.rfind("HEADER", 0) == 0) {
        text = kHeader + text.substr(6);
    }
    ReplayLog read;
    std::string error;
    EXPECT_FALSE(ReplayFormat::parse(text, read, error));
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayMalformedTest,
    ::testing::Values(
        Malformed{"hello\n", 1, "not a fusecell replay"},
        Malformed{"fusecell-replay 2\n", 1, "version 2"},
        Malformed{"fusecell-replay 1\nseed -1\n", 2, "seed"},
        Malformed{"fusecell-replay 1\nseed 1\nads sometimes\n", 3, "ads takes"},
        Malformed{"fusecell-replay 1\nseed 1\nads ready\nsound on\n", 4, "\"generator\""},
        Malformed{"fusecell-replay 1\nseed 1\nads ready\ngenerator tetris\n", 4, "lomir or varek"},
        Malformed{"fusecell-replay 1\nseed 1\nads ready\ngenerator lomir\nmusic on\n", 5,
                  "\"sound\""},
        Malformed{"fusecell-replay 1\nseed 1\nads ready\ngenerator lomir\nsound on\nmusic on\n"
                  "frame 0 5\n",
                  7, "size"},
        Malformed{"fusecell-replay 1\nseed 1\nads ready\ngenerator lomir\nsound on\nmusic on\n"
                  "frame 5 5\ndata.sav x0\n",
                  8, "hex"},
        Malformed{"fusecell-replay 1\nseed 1\n", 3, "ends inside its header"},
        Malformed{"HEADERjump 3\n", 10, "unknown line"},
        Malformed{"HEADERbegan 3 0 nan 2\n", 10, "finite"},
        Malformed{"HEADERbegan 3 0 1e99 2\n", 10, "finite"},
        Malformed{"HEADERbegan 3 0 1 2 3\n", 10, "TICK FINGER X Y"},
        Malformed{"HEADERbegan 5 0 1 2\nended 4 0 1 2\n", 11, "comes after tick 5"},
        Malformed{"HEADERbegan 5 0 1 2\ntick 5 3\n", 11, "must come after tick 5"},
        Malformed{"HEADERtick 5 1\n", 10, "2 to"},
        Malformed{"HEADERkey 1 escape down\n", 10, "unknown key"},
        Malformed{"HEADERend 9\nbegan 9 0 1 2\n", 11, "followed by \"final"},
        Malformed{"HEADERend 9\nfinal none\nend 9\n", 12, "nothing may follow"},
        Malformed{"HEADERend 9\n", 11, "without its \"final\""},
        Malformed{"HEADERbegan 1 0 1 2\n\n", 11, "empty line"}));

// The longest game a replay holds is ReplayFormat::kMostFrames frames; every stamp and every
// end is counted in game time, the frames of the long ticks before it included.
class ReplayTooLongTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(ReplayTooLongTest, IsRefusedWithItsLine) {
    const Malformed& c = GetParam();
    ReplayLog read;
    std::string error;
    // One side of the + has to be a std::string, since two C strings cannot be joined that way.
    EXPECT_FALSE(ReplayFormat::parse(kHeader + std::string(c.body), read, error)) << c.body;
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
}

// A stamp's game time is its tick plus the extra frames of the long ticks up to it. With "tick 2
// 9999999", tick 1 is one frame and tick 2 ends exactly at 10000000, so tick 3 is one frame too
// many.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayTooLongTest,
    ::testing::Values(
        // An end past any game: the playback would run for ever.
        Malformed{"end 4611686018427387903\nfinal none\n", 10, "longest recording"},
        Malformed{"began 1 0 1 2\nend 10000001\nfinal none\n", 11, "longest recording"},
        Malformed{"key 10000001 back down\n", 10, "longest recording"},
        Malformed{"resize 18446744073709551615 10 10\n", 10, "longest recording"},
        Malformed{"tick 10000001 2\n", 10, "longest recording"},
        // One tick of more frames than the longest game.
        Malformed{"tick 1 100000000\n", 10, "2 to 10000000"},
        // The frames of long ticks add up: 20,000 long ticks are refused at the one that
        // passes the limit, and so is an event or end after them.
        Malformed{"tick 1 5000000\ntick 2 5000001\n", 11, "longest recording"},
        Malformed{"tick 2 9999999\nbackground 3\n", 11, "longest recording"},
        Malformed{"tick 2 9999999\nend 3\nfinal none\n", 11, "longest recording"}));

TEST(ReplayFormatTest, AGameOfTheLongestLengthIsRead) {
    // Each body lands exactly on the limit: 10000000 plain ticks, then 1 + 9999998 + 1, then
    // 5000000 + 5000000 with an event stamped on the last tick. Together with the refusals above
    // they fix the limit to the frame.
    const std::string bodies[] = {"end 10000000\nfinal none\n",
                                  "tick 2 9999998\nend 3\nfinal none\n",
                                  "tick 1 5000000\ntick 2 5000000\nbegan 2 0 1 2\n"};
    for (const std::string& body : bodies) {
        ReplayLog read;
        std::string error;
        EXPECT_TRUE(ReplayFormat::parse(kHeader + body, read, error)) << body << error;
    }
}

// The window's pause reaches the game as a key, so that a played-back run opens the pause
// menu where the recorded one did; a key without a name would come back as "unknown".
TEST(ReplayFormatTest, ThePauseKeyReadsBack) {
    ReplayEvent pause;
    pause.tick = 5;
    pause.input.kind = InputEvent::Kind::eKeyPressed;
    pause.input.key = engine::KeyCode::ePause;
    ReplayLog read;
    std::string error;
    ASSERT_TRUE(ReplayFormat::parse(
        ReplayFormat::header(ReplayLog()) + ReplayFormat::eventLine(pause), read, error))
        << error;
    ASSERT_EQ(read.events.size(), 1u);
    EXPECT_EQ(read.events[0].input.key, engine::KeyCode::ePause);
    // Pins the written form too, since reading back alone would also pass if writer and parser
    // changed the name together.
    EXPECT_EQ(ReplayFormat::eventLine(pause), "key 5 pause down\n");
}

} // namespace
