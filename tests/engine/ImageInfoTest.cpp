// Picture sizes from PNG headers without decoding: good headers of several pixel formats, a
// whole small file, and refused or damaged bytes with their one log line.
#include "engine/formats/ImageInfo.h"

#include "FormatTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::ImageInfo;

// Takes two digits at a time. The bound is written i + 1 < size, so an empty string gives no bytes
// and a last unpaired digit is ignored. Text that is not hexadecimal makes std::stoi throw, which
// fails the test.
std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        // "ff" becomes 255, and the cast keeps its eight bits even where char is signed.
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// A complete 3 x 2 RGB picture (signature, IHDR, IDAT, IEND), made by an independent encoder.
const char* const kWholePicture =
    "89504e470d0a1a0a0000000d49484452000000030000000208020000001216f14d0000001a49444154789c05c1"
    "01010000008220a735cde7064023096ca61d4ade08fb9a3b10df0000000049454e44ae426082";

// Signature and IHDR chunk of a 640 x 1136 RGBA picture.
const char* const kDesignHeader =
    "89504e470d0a1a0a0000000d49484452000002800000047008060000007a8fe500";

TEST(ImageInfoTest, ReadsTheSizeFromHeadersOfEveryPixelFormat) {
    struct Case {
        const char* what;
        const char* hex;
        int width;
        int height;
    };
    // Apart from the whole file, the rows stop right after the header's checksum, so a size can be
    // read without any pixel data.
    const std::vector<Case> cases = {
        {"RGBA 8", kDesignHeader, 640, 1136},
        {"1 x 1 RGBA", "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489", 1, 1},
        {"palette", "89504e470d0a1a0a0000000d4948445200000061000000750803000000699f7f1c", 97, 117},
        {"grayscale 16", "89504e470d0a1a0a0000000d4948445200000800000000101000000000f7651c53", 2048,
         16},
        {"gray-alpha interlaced",
         "89504e470d0a1a0a0000000d49484452000000050000000708040000011da97ff3", 5, 7},
        {"whole file", kWholePicture, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row ties an unexpected log line to the row that caused it.
        testsupport::LogCapture log;

        const auto info = ImageInfo::fromBytes(fromHex(c.hex), "p.png");

        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->width, c.width);
        EXPECT_EQ(info->height, c.height);
        EXPECT_TRUE(log.lines().empty());
    }
}

// The design header with the byte at `offset` replaced.
std::string patched(size_t offset, unsigned char value) {
    // The checksum is not recomputed, so a patched header is wrong there too. Rows that expect
    // another message therefore also show that the check they name comes before the checksum. The
    // offset must lie within the 33 bytes of the header, as operator[] does not check it.
    std::string bytes = fromHex(kDesignHeader);
    bytes[offset] = static_cast<char>(value);
    return bytes;
}

// The messages fix the order of the checks: signature, full length, first chunk, size range, pixel
// format, and the checksum last. Each refusal gives exactly one line, even where several checks
// would fail.
TEST(ImageInfoTest, RefusedBytesGiveNoSizeAndOneClearLine) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* line;
    };
    // The header is 33 bytes long, so a cut at 32 lacks a single checksum byte. Width 640 is
    // 0x0280, with its two non-zero bytes at 18 and 19, which is why the zero-width row clears
    // both. Setting byte 16 to 0x80 raises the top bit and takes the width past 2^31 - 1. Byte 23
    // turned to 0x71 makes the height 1137, which is valid in itself, so only the checksum can
    // tell.
    const std::string header = fromHex(kDesignHeader);
    // Offsets: signature 0..7, chunk length 8..11, type 12..15, width 16..19, height 20..23,
    // bit depth 24, colour type 25, compression 26, filter 27, interlace 28, CRC 29..32.
    const std::vector<Case> cases = {
        {"no bytes", "", "p.png: not a PNG file"},
        {"a JPEG", fromHex("ffd8ffe000104a46494600010100000100010000"), "p.png: not a PNG file"},
        {"text", "<?xml version=\"1.0\"?><plist/>", "p.png: not a PNG file"},
        {"half a signature", header.substr(0, 4), "p.png: not a PNG file"},
        {"a damaged signature", patched(1, 'p'), "p.png: not a PNG file"},
        {"only the signature", header.substr(0, 8), "p.png: truncated PNG header"},
        {"cut in the size", header.substr(0, 20), "p.png: truncated PNG header"},
        {"cut in the checksum", header.substr(0, 32), "p.png: truncated PNG header"},
        {"wrong chunk length", patched(11, 14), "p.png: the first PNG chunk is not a 13-byte IHDR"},
        {"another chunk first", patched(13, 'D'),
         "p.png: the first PNG chunk is not a 13-byte IHDR"},
        {"zero width", patched(18, 0).replace(19, 1, 1, '\0'), "p.png: PNG size out of range"},
        {"width beyond 2^31 - 1", patched(16, 0x80), "p.png: PNG size out of range"},
        {"RGB with 4 bits", patched(24, 4).replace(25, 1, 1, '\x02'),
         "p.png: unsupported PNG pixel format"},
        {"unknown colour type", patched(25, 5), "p.png: unsupported PNG pixel format"},
        {"unknown compression", patched(26, 1), "p.png: unsupported PNG pixel format"},
        {"unknown interlace", patched(28, 2), "p.png: unsupported PNG pixel format"},
        {"a size changed under its checksum", patched(23, 0x71),
         "p.png: PNG header checksum mismatch"},
        {"a damaged checksum", patched(32, 0x01), "p.png: PNG header checksum mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LogCapture log;

        // The bytes are passed in directly; "p.png" is just the name that opens the log line.
        EXPECT_FALSE(ImageInfo::fromBytes(c.bytes, "p.png").has_value());
        EXPECT_EQ(log.lines(), (std::vector<std::string>{c.line}));
    }
    testsupport::LogCapture log;
    // A null pointer with length zero is refused like empty input, with the same message.
    EXPECT_FALSE(ImageInfo::fromBytes(nullptr, 0, "null").has_value());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"null: not a PNG file"}));
}

TEST(ImageInfoTest, ReadsFilesThroughTheSearchPaths) {
    testsupport::TempDirectory temp;
    formattest::writeFixture(temp.file("res/GamePlay/flare.png"), fromHex(kWholePicture));
    // Only the header is read: whatever follows it does not matter.
    formattest::writeFixture(temp.file("res/GamePlay/header-only.png"),
                             fromHex(kDesignHeader) + "not pixels");
    // Thirty bytes end inside the checksum, which takes up bytes 29..32.
    formattest::writeFixture(temp.file("res/GamePlay/short.png"),
                             fromHex(kDesignHeader).substr(0, 30));
    // loadFile is given no search paths of its own, so the shared ones are replaced for this test.
    // The guard is declared after `temp` and so puts the old paths back before the temporary
    // directory goes away.
    formattest::SearchPathGuard paths({temp.file("res/GamePlay")});
    testsupport::LogCapture log;

    const auto flare = ImageInfo::loadFile("flare.png");
    ASSERT_TRUE(flare.has_value());
    EXPECT_EQ(flare->width, 3);
    EXPECT_EQ(flare->height, 2);
    // An absolute path is read without help from the search paths.
    const auto header = ImageInfo::loadFile(temp.file("res/GamePlay/header-only.png"));
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 640);
    EXPECT_EQ(header->height, 1136);
    // Checked before the failing loads, so the list compared at the end holds their lines alone.
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(ImageInfo::loadFile("short.png").has_value());
    EXPECT_FALSE(ImageInfo::loadFile("parhiscore1.png").has_value());
    EXPECT_FALSE(ImageInfo::loadFile(temp.file("res")).has_value());
    // A file that was found is logged under its full path, a missing one under the name that was
    // asked for. A directory counts as a file that cannot be read.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{temp.file("res/GamePlay/short.png") +
                                                         ": truncated PNG header",
                                                     "parhiscore1.png: cannot read the file",
                                                     temp.file("res") + ": cannot read the file"}));
}

} // namespace
