// The plain description of one node of a layout file, as LayoutDocument reads it: every
// property already checked and filled with its default, ready for building scene nodes.
#pragma once

#include "engine/base/Color3B.h"
#include "engine/base/Color4B.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The node kinds a layout file may hold; each names the scene node a builder makes for it.
enum class LayoutNodeKind {
    eNode,       // plain node
    eSprite,     // sprite from a sprite-sheet frame or a picture file
    eImageView,  // image widget, optionally nine-sliced
    eButton,     // button widget with normal / pressed / disabled images
    eCheckBox,   // check box widget
    eTextBMFont, // bitmap-font text widget
    eLayer,      // sized container with an optional colour fill
    ePanel,      // sized widget container with an optional colour fill
};

// Where an image comes from. A frame is looked up in the loaded sprite sheets; a file is a
// picture file found through the resource search paths.
struct LayoutImage {
    enum class Source { eNone, eFrame, eFile };

    Source source = Source::eNone;
    std::string name;

    bool isSet() const { return source != Source::eNone; }
};

// Nine-slice margins in points of the source image: the corners keep their size, the edges
// stretch along one axis and the centre along both when the widget is resized.
struct LayoutInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// A button's caption, drawn centred on the button in a bitmap font.
struct LayoutButtonTitle {
    std::string text;
    std::string font;
    Color3B color;
};

// Images of a button. `pressed` and `disabled` are unset when the file leaves them out; a
// builder then shows `normal` in those states.
struct LayoutButtonProps {
    LayoutImage normal;
    LayoutImage pressed;
    LayoutImage disabled;
    std::optional<LayoutInsets> nineSlice;
    std::optional<LayoutButtonTitle> title;
    bool enabled = true;
};

// Images of a check box: the box, the box while selected (unset: the box), the cross drawn
// over it when selected, and optional disabled looks.
struct LayoutCheckBoxProps {
    LayoutImage background;
    LayoutImage backgroundSelected;
    LayoutImage cross;
    LayoutImage backgroundDisabled;
    LayoutImage crossDisabled;
    bool selected = false;
    bool enabled = true;
};

struct LayoutNodeDesc {
    LayoutNodeKind kind = LayoutNodeKind::eNode;
    // Where the node sits in its file ("nodes[2].children[0]"; empty for the root), so that a
    // builder's own complaints (an unknown frame, a missing font) can point at it.
    std::string path;

    // ---- Common properties ----
    std::string name; // empty: unnamed
    int tag = -1;     // -1: no tag
    // Position in the parent's space. When `percentPosition` is set the node follows its
    // parent's size instead and `position` stays (0, 0).
    Vec2 position;
    std::optional<Vec2> percentPosition;
    Vec2 anchor;
    // Unset: the node's natural size (its image's, its text's, or zero for a plain node).
    std::optional<Size> contentSize;
    // Fractions of the parent's content size; set instead of `contentSize`.
    std::optional<Size> percentSize;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; // degrees, clockwise on screen
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color;
    int zOrder = 0;
    bool cascadeOpacity = true;
    bool cascadeColor = true;
    bool touchEnabled = false;

    // ---- Properties of single kinds: only those of `kind` are filled ----
    LayoutImage image;                      // eSprite, eImageView
    std::optional<LayoutInsets> nineSlice;  // eImageView
    LayoutButtonProps button;               // eButton
    LayoutCheckBoxProps checkBox;           // eCheckBox
    std::string text;                       // eTextBMFont
    std::string font;                       // eTextBMFont: the .fnt file
    std::optional<Color4B> backgroundColor; // eLayer, ePanel

    // In file order, which is the order a builder adds them (z-order then sorts the drawing).
    std::vector<LayoutNodeDesc> children;
};

} // namespace engine
