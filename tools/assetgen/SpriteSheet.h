// One sprite sheet: named frames packed into a texture and written as a texture-packer style
// property list (format 2, untrimmed, unrotated) with its PNG beside it.
#pragma once

#include "Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace assetgen {

class SpriteSheet {
public:
    struct Frame {
        std::string name;
        std::string purpose;
        Canvas image;
        // Top-left corner in the texture, valid after pack().
        int x = 0;
        int y = 0;
    };

    // `baseName` names the files: "block" gives block.plist and block.png.
    explicit SpriteSheet(std::string baseName) : m_baseName(std::move(baseName)) {}

    // Adds a frame; a name already in the sheet is refused with a message (false).
    bool add(const std::string& name, Canvas image, const std::string& purpose);

    // Lays the frames out and paints the texture. False when they do not fit 4096 x 4096.
    bool pack();
    // Writes <dir>/<baseName>.png and <dir>/<baseName>.plist; pack() must have succeeded.
    bool write(const std::string& directory) const;

    const std::string& baseName() const { return m_baseName; }
    std::string plistName() const { return m_baseName + ".plist"; }
    std::string textureName() const { return m_baseName + ".png"; }
    const std::vector<Frame>& frames() const { return m_frames; }
    const Frame* find(const std::string& name) const;
    // Null before pack().
    const Canvas* texture() const { return m_texture.get(); }

private:
    std::string plistText() const;

    std::string m_baseName;
    std::vector<Frame> m_frames;
    std::unique_ptr<Canvas> m_texture;
};

} // namespace assetgen
