// The committed sound and particle files under res/: every sound the game plays is a whole
// MP3 or Ogg Vorbis stream of a length that fits its moment, and every emitter file loads,
// finds its texture through the game's search paths and plays out as an effect that ends by
// itself.
#include "NodeTestSupport.h"
#include "engine/formats/ImageInfo.h"
#include "engine/formats/ParticleConfig.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kResources =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "res";

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t byteAt(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]);
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t offset) {
    return byteAt(bytes, offset) << 24 | byteAt(bytes, offset + 1) << 16 |
           byteAt(bytes, offset + 2) << 8 | byteAt(bytes, offset + 3);
}

std::uint64_t littleEndian(const std::string& bytes, std::size_t offset, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | byteAt(bytes, offset + static_cast<std::size_t>(i));
    }
    return value;
}

// ---- MPEG-1 Layer III ----

constexpr int kSamplesPerMp3Frame = 1152;

struct Mp3Stream {
    std::string fault; // empty when the whole file is a clean run of frames
    int sampleRate = 0;
    int channels = 0;
    int frames = 0; // every frame, the info frame included
    // From the info frame ("Info" or "Xing" with the encoder's delay and padding), when present.
    std::optional<int> taggedFrames;
    std::optional<long> taggedSamples;
};

struct Mp3Header {
    int sampleRate = 0;
    int channels = 0;
    std::size_t length = 0;
};

// One frame header of MPEG-1 Layer III; nullopt for anything else.
std::optional<Mp3Header> readMp3Header(const std::string& bytes, std::size_t offset) {
    static constexpr int kKilobits[16] = {0,   32,  40,  48,  56,  64,  80,  96,
                                          112, 128, 160, 192, 224, 256, 320, 0};
    static constexpr int kRates[4] = {44100, 48000, 32000, 0};
    if (offset + 4 > bytes.size()) {
        return std::nullopt;
    }
    const std::uint32_t header = bigEndian32(bytes, offset);
    const bool sync = (header >> 21) == 0x7FF;
    const bool mpeg1 = ((header >> 19) & 3) == 3;
    const bool layer3 = ((header >> 17) & 3) == 1;
    const int kilobits = kKilobits[(header >> 12) & 15];
    const int rate = kRates[(header >> 10) & 3];
    if (!sync || !mpeg1 || !layer3 || kilobits == 0 || rate == 0) {
        return std::nullopt;
    }
    Mp3Header frame;
    frame.sampleRate = rate;
    frame.channels = ((header >> 6) & 3) == 3 ? 1 : 2;
    frame.length = static_cast<std::size_t>(144000 * kilobits / rate) + ((header >> 9) & 1);
    return frame;
}

// Reads the info frame LAME writes first: frame count, then (after the optional fields) the
// encoder's delay and padding, which give the exact number of samples.
void readInfoFrame(const std::string& bytes, const Mp3Header& frame, Mp3Stream& stream) {
    const std::size_t tag = 4 + (frame.channels == 1 ? 17 : 32);
    if (tag + 8 > frame.length) {
        return;
    }
    const std::string id = bytes.substr(tag, 4);
    if (id != "Info" && id != "Xing") {
        return;
    }
    const std::uint32_t flags = bigEndian32(bytes, tag + 4);
    std::size_t offset = tag + 8;
    if ((flags & 1) != 0) {
        stream.taggedFrames = static_cast<int>(bigEndian32(bytes, offset));
        offset += 4;
    }
    offset +=
        ((flags & 2) != 0 ? 4 : 0) + ((flags & 4) != 0 ? 100 : 0) + ((flags & 8) != 0 ? 4 : 0);
    // The LAME extension: encoder name (9), revision, low-pass, peak (4), two gains (2 + 2),
    // flags, bit rate, then 12 bits of delay and 12 of padding.
    const std::size_t delayAt = offset + 21;
    if (!stream.taggedFrames || delayAt + 3 > frame.length ||
        bytes.compare(offset, 4, "LAME") != 0) {
        return;
    }
    const std::uint32_t packed =
        byteAt(bytes, delayAt) << 16 | byteAt(bytes, delayAt + 1) << 8 | byteAt(bytes, delayAt + 2);
    const long delay = static_cast<long>(packed >> 12);
    const long padding = static_cast<long>(packed & 0xFFF);
    stream.taggedSamples =
        static_cast<long>(*stream.taggedFrames) * kSamplesPerMp3Frame - delay - padding;
}

// Walks the file frame by frame from its first byte (an ID3v2 tag is skipped, a trailing
// ID3v1 tag allowed) and reads the info frame.
Mp3Stream scanMp3(const std::string& bytes) {
    Mp3Stream stream;
    std::size_t offset = 0;
    if (bytes.compare(0, 3, "ID3") == 0 && bytes.size() >= 10) {
        offset = 10 + (byteAt(bytes, 6) << 21 | byteAt(bytes, 7) << 14 | byteAt(bytes, 8) << 7 |
                       byteAt(bytes, 9));
    }
    while (offset < bytes.size()) {
        if (bytes.size() - offset == 128 && bytes.compare(offset, 3, "TAG") == 0) {
            break;
        }
        const std::optional<Mp3Header> frame = readMp3Header(bytes, offset);
        if (!frame || offset + frame->length > bytes.size()) {
            stream.fault = "no whole MPEG-1 Layer III frame at byte " + std::to_string(offset);
            return stream;
        }
        if (stream.frames == 0) {
            stream.sampleRate = frame->sampleRate;
            stream.channels = frame->channels;
            readInfoFrame(bytes.substr(offset, frame->length), *frame, stream);
        } else if (frame->sampleRate != stream.sampleRate) {
            stream.fault = "sample rate changes at byte " + std::to_string(offset);
            return stream;
        }
        ++stream.frames;
        offset += frame->length;
    }
    if (stream.frames == 0) {
        stream.fault = "no frames";
    }
    return stream;
}

// ---- Ogg Vorbis ----

struct OggStream {
    std::string fault;
    int channels = 0;
    std::uint32_t sampleRate = 0;
    int pages = 0;
    std::uint64_t lastGranule = 0; // the sample count, from the end-of-stream page
    bool endOfStream = false;
};

std::uint32_t oggCrc(const std::string& page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The checksum field itself counts as zero.
        const std::uint32_t byte = (i >= 22 && i < 26) ? 0u : byteAt(page, i);
        crc ^= byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
    }
    return crc;
}

// The first packet of the stream must be Vorbis's identification header.
void readVorbisIdentification(const std::string& packet, OggStream& stream) {
    if (packet.size() < 30 || packet[0] != 1 || packet.compare(1, 6, "vorbis") != 0 ||
        littleEndian(packet, 7, 4) != 0) {
        stream.fault = "the first packet is not a Vorbis identification header";
        return;
    }
    stream.channels = static_cast<int>(byteAt(packet, 11));
    stream.sampleRate = static_cast<std::uint32_t>(littleEndian(packet, 12, 4));
}

// Walks the pages: capture pattern, version, checksum, one serial number, consecutive page
// numbers, the first page opening the stream and the last one closing it.
OggStream scanOgg(const std::string& bytes) {
    OggStream stream;
    std::size_t offset = 0;
    std::uint64_t serial = 0;
    while (offset < bytes.size() && stream.fault.empty()) {
        if (offset + 27 > bytes.size() || bytes.compare(offset, 4, "OggS") != 0 ||
            bytes[offset + 4] != 0) {
            stream.fault = "no Ogg page at byte " + std::to_string(offset);
            break;
        }
        const std::size_t segments = byteAt(bytes, offset + 26);
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments && offset + 27 + i < bytes.size(); ++i) {
            bodySize += byteAt(bytes, offset + 27 + i);
        }
        const std::size_t pageSize = 27 + segments + bodySize;
        if (offset + pageSize > bytes.size()) {
            stream.fault = "a page is cut short at byte " + std::to_string(offset);
            break;
        }
        const std::string page = bytes.substr(offset, pageSize);
        const std::uint32_t flags = byteAt(page, 5);
        if (oggCrc(page) != littleEndian(page, 22, 4)) {
            stream.fault = "bad checksum on page " + std::to_string(stream.pages);
        } else if (littleEndian(page, 18, 4) != static_cast<std::uint64_t>(stream.pages)) {
            stream.fault = "page numbers skip at page " + std::to_string(stream.pages);
        } else if (stream.pages == 0) {
            serial = littleEndian(page, 14, 4);
            if ((flags & 2) == 0) {
                stream.fault = "the first page does not begin the stream";
            }
            // The identification header fills the first segment(s) of the first page.
            readVorbisIdentification(page.substr(27 + segments), stream);
        } else if (littleEndian(page, 14, 4) != serial) {
            stream.fault = "a second logical stream";
        }
        stream.endOfStream = (flags & 4) != 0;
        stream.lastGranule = littleEndian(page, 6, 8);
        ++stream.pages;
        offset += pageSize;
    }
    if (stream.fault.empty() && !stream.endOfStream) {
        stream.fault = "the last page does not end the stream";
    }
    return stream;
}

// ---- The sounds ----

struct SoundCase {
    const char* file; // under res/Sounds/
    double minSeconds;
    double maxSeconds;
};

// Buttons and ticks are clicks, the frequent board sounds are short, chimes stay under 1.5 s,
// the gift jingle runs about two seconds.
const SoundCase kMp3Sounds[] = {
    {"ui_click.mp3", 0.02, 0.1},
    {"block_rotate_move.mp3", 0.05, 0.3},
    {"block_landing.mp3", 0.05, 0.5},
    {"item_appear.mp3", 0.05, 0.5},
    {"combo_1.mp3", 0.2, 1.5},
    {"new_score_1.mp3", 0.3, 1.5},
    {"new_score_2.mp3", 0.3, 1.5},
    {"no_more_move.mp3", 0.3, 1.5},
    {"mj.mp3", 0.3, 1.5},
    {"12- Completed Quest.mp3", 1.5, 2.5},
};

TEST(SoundFilesTest, EverySoundIsAWholeMp3StreamOfAFittingLength) {
    for (const SoundCase& sound : kMp3Sounds) {
        SCOPED_TRACE(sound.file);
        const std::string bytes = readBytes(kResources / "Sounds" / sound.file);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";

        const Mp3Stream stream = scanMp3(bytes);
        ASSERT_EQ(stream.fault, "");
        EXPECT_EQ(stream.sampleRate, 44100);
        ASSERT_TRUE(stream.taggedFrames.has_value()) << "no info frame";
        EXPECT_EQ(*stream.taggedFrames, stream.frames - 1) << "frames missing or added";
        ASSERT_TRUE(stream.taggedSamples.has_value()) << "no encoder delay and padding";
        const double seconds = static_cast<double>(*stream.taggedSamples) / stream.sampleRate;
        EXPECT_GE(seconds, sound.minSeconds);
        EXPECT_LE(seconds, sound.maxSeconds);
    }
}

TEST(SoundFilesTest, TheCountingLoopIsAWholeOggVorbisStream) {
    const std::string bytes = readBytes(kResources / "Sounds" / "result_countscore.ogg");
    ASSERT_FALSE(bytes.empty()) << "missing or empty";

    const OggStream stream = scanOgg(bytes);
    ASSERT_EQ(stream.fault, "");
    EXPECT_GE(stream.channels, 1);
    EXPECT_LE(stream.channels, 2);
    EXPECT_EQ(stream.sampleRate, 44100u);
    // Played looping while the score counts and once per second by the continue countdown, so
    // one pass must be shorter than a second.
    const double seconds = static_cast<double>(stream.lastGranule) / stream.sampleRate;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
}

// The music loops on its own length, so that length must be exact in the file: whole bars of
// whole beats (72 s), which Vorbis keeps as the last page's sample position.
TEST(SoundFilesTest, TheMusicIsAWholeOggVorbisStreamOfExactlyItsBars) {
    const std::string bytes = readBytes(kResources / "Sounds" / "music_loop.ogg");
    ASSERT_FALSE(bytes.empty()) << "missing or empty";

    const OggStream stream = scanOgg(bytes);
    ASSERT_EQ(stream.fault, "");
    EXPECT_EQ(stream.channels, 1);
    EXPECT_EQ(stream.sampleRate, 44100u);
    // 24 bars of 4 beats of 33075 samples (80 beats a minute).
    EXPECT_EQ(stream.lastGranule, 24u * 4u * 33075u);
}

TEST(SoundFilesTest, TheStreamCheckersRefuseDamagedFiles) {
    const std::string mp3 = readBytes(kResources / "Sounds" / "ui_click.mp3");
    const std::string ogg = readBytes(kResources / "Sounds" / "result_countscore.ogg");
    ASSERT_GT(mp3.size(), 100u);
    ASSERT_GT(ogg.size(), 100u);

    std::string badSync = mp3;
    badSync[0] = 0;
    EXPECT_NE(scanMp3(badSync).fault, "");
    EXPECT_NE(scanMp3(mp3.substr(0, mp3.size() - 7)).fault, "") << "cut inside a frame";

    std::string flipped = ogg;
    flipped[ogg.size() / 2] = static_cast<char>(flipped[ogg.size() / 2] ^ 0x10);
    EXPECT_NE(scanOgg(flipped).fault, "") << "checksum";
    EXPECT_NE(scanOgg(ogg.substr(0, ogg.size() - 7)).fault, "") << "cut inside a page";
    EXPECT_NE(scanOgg(mp3).fault, "");
}

// ---- The particle effects ----

class ParticleFilesTest : public nodetest::NodeTest {
protected:
    void SetUp() override {
        NodeTest::SetUp();
        engine::Random::shared().seed(2024);
        // The game's own search paths for pictures and emitters.
        engine::FileUtils::shared().setSearchPaths(
            {kResources.string(), (kResources / "Particle").string()});
    }
};

struct EmitterCase {
    const char* file;
    // The burst on clears is changed by the game after loading (speed x 2/3, total / 3,
    // gravity / 3, life x 0.5); it must still work after that.
    bool explosionChanges;
    std::size_t minParticles; // alive at once, at the effect's fullest
    float maxSeconds;         // until the last particle is gone
};

const EmitterCase kEmitters[] = {
    {"yanhua_zi.plist", true, 30, 1.5f},
    {"gas_disappear.plist", false, 8, 1.5f},
    {"bigwin_blowout_1.plist", false, 15, 3.0f},
    {"bombparticle_shanshuolizi.plist", false, 10, 3.0f},
    {"quanpin.plist", false, 40, 10.0f},
    // Added once a second for as long as the celebration lasts: each must be gone soon.
    {"qiaoya1.plist", false, 30, 2.0f},
};

TEST_F(ParticleFilesTest, EveryEmitterLoadsAndFindsItsTexture) {
    for (const EmitterCase& emitter : kEmitters) {
        SCOPED_TRACE(emitter.file);
        const std::optional<engine::ParticleConfig> config =
            engine::ParticleConfig::loadFile(emitter.file);
        ASSERT_TRUE(config.has_value());
        EXPECT_TRUE(engine::FileUtils::shared().isFileExist(config->texturePath))
            << config->texturePath;
        const std::optional<engine::ImageInfo> picture =
            engine::ImageInfo::loadFile(config->texturePath);
        ASSERT_TRUE(picture.has_value());
        EXPECT_GE(picture->width, 8);
        EXPECT_GE(picture->height, 8);

        engine::RefPtr<engine::ParticleSystem> system(
            engine::ParticleSystem::createWithFile(emitter.file));
        ASSERT_NE(system.get(), nullptr);
        EXPECT_NE(system->getTexture(), nullptr);
    }
}

TEST_F(ParticleFilesTest, EveryEffectFillsUpAndEndsByItself) {
    constexpr float kStep = 1.0f / 60.0f;
    for (const EmitterCase& emitter : kEmitters) {
        SCOPED_TRACE(emitter.file);
        engine::ParticleSystem* system = engine::ParticleSystem::createWithFile(emitter.file);
        ASSERT_NE(system, nullptr);
        if (emitter.explosionChanges) {
            system->setSpeed(system->getSpeed() * 2.0f / 3.0f);
            system->setTotalParticles(system->getTotalParticles() / 3);
            system->setGravity(system->getGravity() / 3.0f);
            system->setLife(system->getLife() * 0.5f);
        }
        scene->addChild(system);

        std::size_t fullest = 0;
        float elapsed = 0.0f;
        while (elapsed < emitter.maxSeconds) {
            tick(kStep);
            elapsed += kStep;
            fullest = std::max(fullest, system->getParticleCount());
        }
        EXPECT_GE(fullest, emitter.minParticles);
        EXPECT_FALSE(system->isActive()) << "still emitting";
        EXPECT_EQ(system->getParticleCount(), 0u) << "particles still alive";
        scene->removeChild(system);
    }
}

TEST_F(ParticleFilesTest, TheFiveConfettiPiecesAreFoundByName) {
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "parhiscore" + std::to_string(i) + ".png";
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::ImageInfo::loadFile(name).has_value());
        EXPECT_NE(engine::TextureCache::shared().addImage(name), nullptr);
    }
}

} // namespace
