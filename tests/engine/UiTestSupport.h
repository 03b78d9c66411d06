// Shared set-up of the widget, layout and layout-helper tests: named sprite frames with their
// own textures, a small bitmap font in the resource folder, and touches by design point.
#pragma once

#include "NodeTestSupport.h"
#include "engine/base/Rect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace uitest {

// Line height 20; "A" and "B" advance 10, a space 5; the page is "ui_font_0.png".
inline const char* const kFontText =
    R"(info face="Ui" size=20 bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1
common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0
page id=0 file="ui_font_0.png"
chars count=3
char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15
char id=66 x=8 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15
)";

class UiTest : public nodetest::NodeTest {
protected:
    // A frame of that name in the sprite-frame cache, cut from a texture of its own whose path
    // is the frame name, so that a drawn quad tells which picture it shows.
    static engine::SpriteFrame* addFrame(const std::string& name, float width, float height) {
        engine::Texture* texture =
            engine::Texture::create(name, static_cast<int>(width), static_cast<int>(height), 0);
        engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture);
        engine::SpriteFrameCache::shared().addSpriteFrame(frame, name);
        return frame;
    }

    // Writes the test font as `name` (and its page picture) into the resource folder.
    void writeFont(const std::string& name) const {
        const std::filesystem::path path(temp.file(name));
        if (path.has_parent_path()) {
            std::filesystem::create_directories(path.parent_path());
        }
        nodetest::writeFile(path.string(), kFontText);
        nodetest::writeFile((path.parent_path() / "ui_font_0.png").string(),
                            nodetest::pngHeader(64, 64));
    }

    static engine::EventDispatcher& dispatcher() {
        return engine::Director::shared().getEventDispatcher();
    }
    static void press(const engine::Vec2& at) { dispatcher().dispatchTouchBegan(0, at); }
    static void moveTo(const engine::Vec2& at) { dispatcher().dispatchTouchMoved(0, at); }
    static void release(const engine::Vec2& at) { dispatcher().dispatchTouchEnded(0, at); }
    static void tap(const engine::Vec2& at) {
        press(at);
        release(at);
    }
};

// The smallest rectangle around every vertex of the drawn commands.
inline engine::Rect boundsOf(const std::vector<engine::RecordingRenderer::Recorded>& commands) {
    float minX = 1e9f;
    float minY = 1e9f;
    float maxX = -1e9f;
    float maxY = -1e9f;
    for (const auto& command : commands) {
        for (const engine::Vertex& vertex : command.vertices) {
            minX = std::min(minX, vertex.position.x);
            minY = std::min(minY, vertex.position.y);
            maxX = std::max(maxX, vertex.position.x);
            maxY = std::max(maxY, vertex.position.y);
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace uitest
