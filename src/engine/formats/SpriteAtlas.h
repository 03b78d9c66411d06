// A sprite sheet's frame list read from its property-list atlas ("res/block.plist"): each
// frame's name and place in the texture, and the texture file the frames live in.
//
// Accepted subset (the texture-packer layout):
// - A <dict> root with a "frames" <dict> of frame name -> frame <dict>; names are taken as
//   written, spaces included ("giftbox_watch ads.png"). An optional "metadata" <dict> holds
//   "format" (an integer 0..3, 0 when there is no metadata), "realTextureFileName" or else
//   "textureFileName" (strings), and "size" ("{w,h}", the texture size).
// - format 0: numbers x, y, width, height, offsetX, offsetY, originalWidth, originalHeight.
// - format 1: strings frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}",
//   sourceColorRect "{{x,y},{w,h}}" (checked, not kept).
// - format 2: as format 1 plus rotated (<true/>/<false/>).
// - format 3: textureRect, textureRotated, spriteOffset, spriteSourceSize, spriteSize (checked,
//   not kept); "aliases" and "spriteTrimmed" are ignored.
// - The frame rect is required; a missing offset is (0, 0), a missing original size is the
//   rect's size, a missing rotated flag is false.
// Refused: a missing or non-dict "frames", a frame that is not a dict, a malformed geometry
// string (see GeometryString), a negative rect origin or size, a negative original size, an
// unknown format, a texture name that is not a string, and - when the texture size is given -
// a frame reaching outside the texture.
// Without a texture name in the metadata the texture is the atlas's own path with ".png".
#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/formats/PlistValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteAtlas {
public:
    struct Frame {
        std::string name;
        // In texture pixels as the packer writes them: origin at the texture's top-left corner,
        // y down, and the size of the (trimmed) picture before rotation. A rotated frame covers
        // size.height x size.width pixels of the texture, turned 90 degrees clockwise.
        Rect rect;
        bool rotated = false;
        // How far the trimmed picture's centre sits from the original picture's centre, in
        // pixels, y up.
        Vec2 offset;
        // The picture's size before trimming: the size a sprite of this frame has.
        Size originalSize;
    };

    // Reads an atlas from property-list text; `sourcePath` names it in log lines and is the
    // folder the texture name is resolved from. One log line and nullopt on any fault.
    static std::optional<SpriteAtlas> parse(const std::string& text, const std::string& sourcePath);
    // The same from an already parsed property list.
    static std::optional<SpriteAtlas> fromPropertyList(const PlistValue& root,
                                                       const std::string& sourcePath);
    // Reads an atlas file found through the resource search paths; the texture path is resolved
    // beside the file that was found.
    static std::optional<SpriteAtlas> loadFile(const std::string& path);

    // 0..3, the layout the frames were read in.
    int getFormat() const { return m_format; }
    // The texture name as the metadata gives it, and resolved beside the atlas.
    const std::string& getTextureFileName() const { return m_textureFileName; }
    const std::string& getTexturePath() const { return m_texturePath; }
    // The texture's pixel size from the metadata, or (0, 0) when the file does not say.
    const Size& getTextureSize() const { return m_textureSize; }

    // The frames in file order.
    const std::vector<Frame>& getFrames() const { return m_frames; }
    // The frame of that name, or nullptr.
    const Frame* findFrame(const std::string& name) const;

private:
    SpriteAtlas() = default;

    int m_format = 0;
    std::string m_textureFileName;
    std::string m_texturePath;
    Size m_textureSize;
    std::vector<Frame> m_frames;
    std::unordered_map<std::string, std::size_t> m_frameIndex;
};

} // namespace engine
