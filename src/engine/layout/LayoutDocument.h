// A parsed layout file ("MainScene.csb" and the popups' layouts): the design size, the node
// description tree and the optional animation timeline. The format is in docs/layout-format.md.
#pragma once

#include "engine/base/Size.h"
#include "engine/layout/LayoutNodeDesc.h"
#include "engine/layout/LayoutTimeline.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

class LayoutDocument {
public:
    // The one format version this build reads.
    static constexpr int kFormatVersion = 1;
    // Nodes nested deeper than this below the root are refused: no screen needs it, and a
    // runaway tree would otherwise cost the builder's recursion.
    static constexpr int kMaxNodeDepth = 32;
    // Arrays and objects nested deeper than this anywhere in the file are refused before the
    // file is read any further.
    static constexpr int kMaxJsonDepth = 100;

    // Reads a layout from its text. On any fault logs one line "<sourceName>: <where>: <what>"
    // and returns null; never throws.
    static std::unique_ptr<LayoutDocument> parse(const std::string& text,
                                                 const std::string& sourceName);
    // Reads a layout file found through the resource search paths; the name as given is the
    // source name of its log lines. A missing or unreadable file gives one log line and null.
    static std::unique_ptr<LayoutDocument> loadFile(const std::string& path);

    const std::string& getSourceName() const { return m_sourceName; }
    int getVersion() const { return m_version; }
    // The size the artist laid the screen out at (640 x 1136 for the game's screens).
    const Size& getDesignSize() const { return m_designSize; }

    // The root: a plain node named by the file's "name", anchored at (0, 0), with the design
    // size as its content size and the file's top-level nodes as its children.
    const LayoutNodeDesc& getRoot() const { return m_root; }

    // The first node of that name in a depth-first search from the root, children in file
    // order (the same rule the game uses on the built tree), or null.
    const LayoutNodeDesc* findNode(const std::string& name) const;

    bool hasTimeline() const { return m_timeline.has_value(); }
    // Null when the file has no timeline.
    const LayoutTimeline* getTimeline() const { return m_timeline ? &*m_timeline : nullptr; }

    // The file spelling of a kind or an easing ("TextBMFont", "sineInOut").
    static const char* kindName(LayoutNodeKind kind);
    static const char* easeName(LayoutEase ease);

private:
    LayoutDocument() = default;

    std::string m_sourceName;
    int m_version = 0;
    Size m_designSize;
    LayoutNodeDesc m_root;
    std::optional<LayoutTimeline> m_timeline;
};

} // namespace engine
