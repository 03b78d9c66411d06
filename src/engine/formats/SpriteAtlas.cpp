// Turns a texture-packer property list into frame records, refusing the whole sheet at the first
// bad frame so that a broken sheet is noticed rather than half loaded.
#include "engine/formats/SpriteAtlas.h"

#include "engine/formats/GeometryString.h"
#include "engine/formats/PropertyList.h"
#include "engine/formats/ResourcePath.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <utility>

namespace engine {
namespace {

// Builds an atlas from a property-list tree: the metadata comes first, since its format number
// decides which keys each frame is read with, and its size, when given, bounds the frames. A fresh
// FrameReader then handles each entry of the frames dictionary, and its result is checked against
// the texture and added to the list and the name index. parse and loadFile differ only in where
// the tree comes from; both end in fromPropertyList. A fault logs one line and gives nullopt, so
// callers get a whole atlas or none.
constexpr int kNewestFormat = 3;

// Reads one frame dictionary; the first fault is kept for the log line.
class FrameReader {
public:
    using Frame = SpriteAtlas::Frame;

    // The dictionary is kept by reference and must outlive the reader; the name is copied into the
    // frame.
    FrameReader(const std::string& name, const PlistValue& dict) : m_dict(dict) {
        m_frame.name = name;
    }

    const std::string& error() const { return m_error; }

    // Expects a format from 0 to 3, which readFormat has already ensured; 1 and 2 share a reader.
    // Sizes are checked only after a successful read, when the values are known to come from the
    // file.
    bool read(int format) {
        if (!m_dict.isDict()) {
            return fail(std::string("not a dict (") + PlistValue::kindName(m_dict.kind()) + ")");
        }
        const bool read = format == 0   ? readFormat0()
                          : format == 3 ? readFormat3()
                                        : readFormat1or2(format);
        return read && checkSizes();
    }

    // Moves the frame out, so call it once, and only after read() has returned true.
    Frame take() { return std::move(m_frame); }

private:
    // Always returns false, so a check can end in "return fail(...)" or "!required || fail(...)".
    bool fail(std::string what) {
        if (m_error.empty()) {
            m_error = std::move(what);
        }
        return false;
    }

    // A missing optional key succeeds and leaves value as it was, which is how the frame's
    // defaults survive. A key that is present must hold a number even when it is optional.
    bool number(const char* key, float& value, bool required) {
        const PlistValue* entry = m_dict.find(key);
        if (entry == nullptr) {
            return !required || fail(std::string("no \"") + key + "\"");
        }
        if (!entry->isNumber()) {
            return fail(std::string("\"") + key + "\" is not a number (" +
                        PlistValue::kindName(entry->kind()) + ")");
        }
        // Integers and reals both end up as float, so 12 and 12.0 read the same.
        value = entry->asFloat();
        return true;
    }

    // A geometry string under `key`; `present` tells whether the key was there at all.
    template <typename T, typename Parse>
    bool geometry(const char* key, Parse parse, T& value, bool required, bool& present) {
        const PlistValue* entry = m_dict.find(key);
        // Set before the other checks, because value alone cannot tell an absent key from one that
        // repeats the default.
        present = entry != nullptr;
        if (entry == nullptr) {
            return !required || fail(std::string("no \"") + key + "\"");
        }
        if (!entry->isString()) {
            return fail(std::string("\"") + key + "\" is not a string (" +
                        PlistValue::kindName(entry->kind()) + ")");
        }
        const std::optional<T> parsed = parse(entry->asString());
        if (!parsed) {
            return fail(std::string("\"") + key + "\" is malformed: \"" + entry->asString() + "\"");
        }
        value = *parsed;
        return true;
    }

    // A missing flag counts as success and keeps the current value. Only a boolean element will
    // do: an integer 1 is refused.
    bool flag(const char* key, bool& value) {
        const PlistValue* entry = m_dict.find(key);
        if (entry == nullptr) {
            return true;
        }
        if (entry->kind() != PlistValue::Kind::eBool) {
            return fail(std::string("\"") + key + "\" is not <true/> or <false/>");
        }
        value = entry->asBool();
        return true;
    }

    bool readFormat0() {
        Rect& rect = m_frame.rect;
        Size& original = m_frame.originalSize;
        // The chain stops at the first key that fails, so the order here decides which fault is
        // reported for a frame with several.
        const bool read = number("x", rect.origin.x, true) && number("y", rect.origin.y, true) &&
                          number("width", rect.size.width, true) &&
                          number("height", rect.size.height, true) &&
                          number("offsetX", m_frame.offset.x, false) &&
                          number("offsetY", m_frame.offset.y, false) &&
                          number("originalWidth", original.width, false) &&
                          number("originalHeight", original.height, false);
        // Without an original size the frame counts as untrimmed. Each axis falls back by itself:
        // width 30 and height 40 with only originalHeight 50 give an original size of 30x50.
        if (read && !m_dict.contains("originalWidth")) {
            original.width = rect.size.width;
        }
        if (read && !m_dict.contains("originalHeight")) {
            original.height = rect.size.height;
        }
        return read;
    }

    // The two formats differ only in "rotated", which is read from format 2 on; in a format 1 file
    // the key is ignored and the frame keeps its default.
    bool readFormat1or2(int format) {
        bool present = false;
        bool hasSourceSize = false;
        // Parsed only so that a malformed entry fails the frame; the rectangle itself is not
        // stored.
        Rect colorRect;
        // hasSourceSize has its own variable because the calls share present, and the
        // sourceColorRect call after it would overwrite the answer.
        const bool read =
            geometry("frame", GeometryString::parseRect, m_frame.rect, true, present) &&
            geometry("offset", GeometryString::parsePoint, m_frame.offset, false, present) &&
            geometry("sourceSize", GeometryString::parseSize, m_frame.originalSize, false,
                     hasSourceSize) &&
            geometry("sourceColorRect", GeometryString::parseRect, colorRect, false, present) &&
            (format < 2 || flag("rotated", m_frame.rotated));
        if (read && !hasSourceSize) {
            m_frame.originalSize = m_frame.rect.size;
        }
        return read;
    }

    // Same steps as readFormat1or2 under the format 3 key names. spriteSize is checked for form
    // and then dropped; the frame's size comes from textureRect.
    bool readFormat3() {
        bool present = false;
        bool hasSourceSize = false;
        Size spriteSize;
        const bool read =
            geometry("textureRect", GeometryString::parseRect, m_frame.rect, true, present) &&
            geometry("spriteOffset", GeometryString::parsePoint, m_frame.offset, false, present) &&
            geometry("spriteSourceSize", GeometryString::parseSize, m_frame.originalSize, false,
                     hasSourceSize) &&
            geometry("spriteSize", GeometryString::parseSize, spriteSize, false, present) &&
            flag("textureRotated", m_frame.rotated);
        if (read && !hasSourceSize) {
            m_frame.originalSize = m_frame.rect.size;
        }
        return read;
    }

    // Zero sizes are allowed, and the offset is not checked since it may point either way from the
    // centre.
    bool checkSizes() {
        const Rect& rect = m_frame.rect;
        if (rect.origin.x < 0.0f || rect.origin.y < 0.0f) {
            return fail("negative position");
        }
        if (rect.size.width < 0.0f || rect.size.height < 0.0f) {
            return fail("negative size");
        }
        if (m_frame.originalSize.width < 0.0f || m_frame.originalSize.height < 0.0f) {
            return fail("negative original size");
        }
        return true;
    }

    // Refers to an entry of the tree passed to fromPropertyList, which stays alive for the whole
    // frame loop.
    const PlistValue& m_dict;
    Frame m_frame;
    std::string m_error;
};

// A frame's place in the texture, after undoing the packer's rotation, lies inside the texture.
bool fitsTexture(const SpriteAtlas::Frame& frame, const Size& texture) {
    // The rect holds the upright size, so a rotated frame covers its height across and its width
    // down. A 30x50 frame at x 80 ends at 110 when upright but at 130 when rotated, which is too
    // far for a texture 128 wide.
    const Size covered =
        frame.rotated ? Size(frame.rect.size.height, frame.rect.size.width) : frame.rect.size;
    // A frame may end exactly on the texture's edge.
    return frame.rect.origin.x + covered.width <= texture.width &&
           frame.rect.origin.y + covered.height <= texture.height;
}

// The layout version; 0 when the file has no metadata (the oldest packers wrote none).
bool readFormat(const PlistValue& metadata, const char* source, int& format) {
    // A lookup on the null value finds nothing, so a file without metadata and one whose metadata
    // lacks "format" both count as format 0.
    const PlistValue* value = metadata.find("format");
    if (value == nullptr) {
        format = 0;
        return true;
    }
    if (value->kind() != PlistValue::Kind::eInteger) {
        Log::print("%s: the atlas format is not an integer (%s)", source,
                   PlistValue::kindName(value->kind()));
        return false;
    }
    // The range is checked on the 64-bit value, before narrowing: cast to a 32-bit int first,
    // 4294967297 would typically turn into 1 and pass.
    if (value->asInteger() < 0 || value->asInteger() > kNewestFormat) {
        Log::print("%s: unsupported atlas format %lld", source,
                   static_cast<long long>(value->asInteger()));
        return false;
    }
    format = static_cast<int>(value->asInteger());
    return true;
}

// realTextureFileName names the picture itself; textureFileName may carry the packer's
// decorations, so it only stands in when the other is missing.
bool readTextureName(const PlistValue& metadata, const std::string& sourcePath,
                     std::string& fileName, std::string& path) {
    const PlistValue* value = metadata.find("realTextureFileName");
    if (value == nullptr) {
        value = metadata.find("textureFileName");
    }
    if (value == nullptr) {
        // With neither key present, the picture is taken to share the sheet's name:
        // "res/block.plist" gives the path "res/block.png", and cutting the folder off leaves
        // "block.png" as the file name.
        path = ResourcePath::withExtension(sourcePath, ".png");
        fileName = path.substr(ResourcePath::folderOf(path).size());
        return true;
    }
    // This also covers a realTextureFileName of the wrong kind; textureFileName replaces a missing
    // entry, not a bad one.
    if (!value->isString() || value->asString().empty()) {
        Log::print("%s: the texture file name is not a non-empty string", sourcePath.c_str());
        return false;
    }
    fileName = value->asString();
    // The name is kept as the file gives it, while the path is resolved from the sheet's folder. A
    // name starting with '/' is used unchanged.
    path = ResourcePath::beside(sourcePath, fileName);
    return true;
}

bool readTextureSize(const PlistValue& metadata, const char* source, Size& size) {
    const PlistValue* value = metadata.find("size");
    // No size is not a fault: the caller's value stays and the bounds check is skipped for all
    // frames.
    if (value == nullptr) {
        return true;
    }
    const std::optional<Size> parsed = GeometryString::parseSize(value->asString());
    // The kind is tested as well because asString also returns the text of dates and data blobs.
    if (!value->isString() || !parsed || parsed->width < 0.0f || parsed->height < 0.0f) {
        Log::print("%s: the texture size is not a \"{w,h}\" string", source);
        return false;
    }
    size = *parsed;
    return true;
}

} // namespace

std::optional<SpriteAtlas> SpriteAtlas::parse(const std::string& text,
                                              const std::string& sourcePath) {
    const PlistValue root = PropertyList::parse(text, sourcePath);
    // PropertyList has already logged the reason, so nothing is added here.
    if (root.isNull()) {
        return std::nullopt;
    }
    return fromPropertyList(root, sourcePath);
}

// sourcePath serves both as the name in log lines and as the base from which the texture path is
// resolved.
std::optional<SpriteAtlas> SpriteAtlas::fromPropertyList(const PlistValue& root,
                                                         const std::string& sourcePath) {
    const char* source = sourcePath.c_str();
    if (!root.isDict()) {
        Log::print("%s: the atlas root is not a dict (%s)", source,
                   PlistValue::kindName(root.kind()));
        return std::nullopt;
    }
    const PlistValue* frames = root.find("frames");
    if (frames == nullptr || !frames->isDict()) {
        Log::print("%s: the atlas has no \"frames\" dict", source);
        return std::nullopt;
    }
    SpriteAtlas atlas;
    // When the entry is missing this is the shared null value, so the three readers below need no
    // check of their own and take their defaults.
    const PlistValue& metadata = root.get("metadata");
    const bool read =
        readFormat(metadata, source, atlas.m_format) &&
        readTextureName(metadata, sourcePath, atlas.m_textureFileName, atlas.m_texturePath) &&
        readTextureSize(metadata, source, atlas.m_textureSize);
    if (!read) {
        return std::nullopt;
    }
    // Asked of the metadata and not of m_textureSize, since a size written as {0,0} must still
    // bound the frames.
    const bool sizeKnown = metadata.contains("size");
    atlas.m_frames.reserve(frames->size());
    for (size_t i = 0; i < frames->size(); ++i) {
        const std::string& name = frames->keyAt(i);
        FrameReader reader(name, frames->at(i));
        if (!reader.read(atlas.m_format)) {
            Log::print("%s: frame \"%s\": %s", source, name.c_str(), reader.error().c_str());
            return std::nullopt;
        }
        Frame frame = reader.take();
        if (sizeKnown && !fitsTexture(frame, atlas.m_textureSize)) {
            Log::print("%s: frame \"%s\": outside the %gx%g texture", source, name.c_str(),
                       static_cast<double>(atlas.m_textureSize.width),
                       static_cast<double>(atlas.m_textureSize.height));
            return std::nullopt;
        }
        // The index must be filled before the push: size() is then the position the frame is about
        // to take, and frame.name has not been moved away yet.
        atlas.m_frameIndex.emplace(frame.name, atlas.m_frames.size());
        atlas.m_frames.push_back(std::move(frame));
    }
    return atlas;
}

std::optional<SpriteAtlas> SpriteAtlas::loadFile(const std::string& path) {
    // The path is resolved first so that the texture is looked for beside the file actually found,
    // not beside the shorter name the caller passed.
    const std::string fullPath = FileUtils::shared().fullPathForFilename(path);
    const PlistValue root = PropertyList::loadFile(fullPath);
    if (root.isNull()) {
        return std::nullopt;
    }
    return fromPropertyList(root, fullPath);
}

// Returns a pointer into the atlas's own list, so it must not be used after the atlas is gone or
// its list changes. Names match exactly, including any extension in the key; an unknown name gives
// nullptr.
const SpriteAtlas::Frame* SpriteAtlas::findFrame(const std::string& name) const {
    const auto found = m_frameIndex.find(name);
    return found != m_frameIndex.end() ? &m_frames[found->second] : nullptr;
}

} // namespace engine
