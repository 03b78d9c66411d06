// PNG header reading: signature, IHDR layout and its CRC.
#include "engine/formats/ImageInfo.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

// Gets the pixel size of a PNG from its first 33 bytes. Both other entry points end in the pointer
// form of fromBytes, which has headerFault check the bytes, logs the fault it names, and reads
// width and height only from a header that passed. loadFile hands on the number of bytes it really
// got, so a short file is refused by the same checks as a short buffer.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kIhdrLength = 13;
// The largest 32-bit signed value, so the casts to int in fromBytes keep the size unchanged.
constexpr std::uint32_t kMaxDimension = 0x7FFFFFFF;

// Each byte is widened before its shift; left as unsigned char it would promote to signed int,
// where 0x89 << 24 does not fit. The bytes 00 00 01 00 give 256. The caller must make sure four
// bytes are there.
std::uint32_t readBigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// The CRC-32 PNG puts after each chunk, over the chunk type and data.
std::uint32_t crc32(const unsigned char* data, std::size_t size) {
    // Built once, on the first call. Entry n is byte n after eight steps of the bit-reversed CRC
    // polynomial, which lets the loop below take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// The bit depths PNG allows for each colour type.
bool isValidDepth(unsigned colorType, unsigned bitDepth) {
    switch (colorType) {
    case 0: // grayscale
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3: // palette
        return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2: // RGB
    case 4: // grayscale with alpha
    case 6: // RGBA
        return bitDepth == 8 || bitDepth == 16;
    default:
        return false;
    }
}

// Why the header is refused, or nullptr when it is a good one.
const char* headerFault(const unsigned char* data, std::size_t size) {
    // The size test comes first so that memcmp stays inside a short buffer. Under 8 bytes the
    // answer is "not a PNG file"; 8 to 32 bytes with a good signature count as truncated.
    if (size < sizeof(kSignature) || std::memcmp(data, kSignature, sizeof(kSignature)) != 0) {
        return "not a PNG file";
    }
    if (size < ImageInfo::kHeaderSize) {
        return "truncated PNG header";
    }
    const unsigned char* chunk = data + sizeof(kSignature);
    if (readBigEndian(chunk) != kIhdrLength || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        return "the first PNG chunk is not a 13-byte IHDR";
    }
    const unsigned char* ihdr = chunk + 8;
    const std::uint32_t width = readBigEndian(ihdr);
    const std::uint32_t height = readBigEndian(ihdr + 4);
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
        return "PNG size out of range";
    }
    // After the two 4-byte sizes come bit depth (8), colour type (9), compression (10), filter
    // (11) and interlace (12).
    if (!isValidDepth(ihdr[9], ihdr[8]) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) {
        return "unsupported PNG pixel format";
    }
    // The checksum covers type and data, 4 + 13 bytes, but not the length field before them. The
    // stored value follows the data and ends at byte 8 + 8 + 13 + 4 = 33.
    if (crc32(chunk + 4, 4 + kIhdrLength) != readBigEndian(ihdr + kIhdrLength)) {
        return "PNG header checksum mismatch";
    }
    return nullptr;
}

} // namespace

std::optional<ImageInfo> ImageInfo::fromBytes(const unsigned char* data, std::size_t size,
                                              const std::string& sourceName) {
    // Null is answered here because headerFault would pass it to memcmp.
    const char* fault = data != nullptr ? headerFault(data, size) : "not a PNG file";
    if (fault != nullptr) {
        Log::print("%s: %s", sourceName.c_str(), fault);
        return std::nullopt;
    }
    const unsigned char* ihdr = data + sizeof(kSignature) + 8;
    ImageInfo info;
    info.width = static_cast<int>(readBigEndian(ihdr));
    info.height = static_cast<int>(readBigEndian(ihdr + 4));
    return info;
}

std::optional<ImageInfo> ImageInfo::fromBytes(const std::string& bytes,
                                              const std::string& sourceName) {
    return fromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                     sourceName);
}

std::optional<ImageInfo> ImageInfo::loadFile(const std::string& path) {
    const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    std::ifstream in;
    if (FileUtils::shared().isFileExist(fullPath)) {
        in.open(fullPath, std::ios::binary);
    }
    // A stream that was never opened still tests as good, so ask whether it is open.
    if (!in.is_open() || !in) {
        Log::print("%s: cannot read the file", path.c_str());
        return std::nullopt;
    }
    std::array<char, kHeaderSize> header{};
    in.read(header.data(), header.size());
    // A file shorter than the header makes the read fail, yet gcount still tells how many bytes
    // arrived; the zeros left in the buffer must not count as file content.
    const std::size_t got = static_cast<std::size_t>(in.gcount());
    return fromBytes(reinterpret_cast<const unsigned char*>(header.data()), got, fullPath);
}

} // namespace engine
