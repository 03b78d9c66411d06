// Reads the layout format strictly: the first fault gives one log line naming the file and the
// JSON path ("MainScene.csb: nodes[2].opacity: 300 is outside 0..255") and a null document.
// The text parser, the value, node and timeline readers do the work; this file checks the
// top level and hands each part to its reader.
#include "engine/layout/LayoutDocument.h"

#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutJsonParser.h"
#include "engine/layout/LayoutNodeReader.h"
#include "engine/layout/LayoutTimelineReader.h"
#include "engine/layout/LayoutValueReader.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {
namespace {

using detail::field;
using detail::Field;
using detail::Json;
using detail::LayoutValueReader;

// What the document is made of once read; LayoutDocument takes it over.
struct ParsedLayout {
    // readDocument fills these in step by step, so a fault midway leaves them half set; parse then
    // drops the whole struct and no document is created.
    int version = 0;
    Size designSize;
    LayoutNodeDesc root;
    std::optional<LayoutTimeline> timeline;
};

// The parser only stores its fault, since it does not know the file name; `values`, built with the
// source name, reports it. The result is right only while fail returns false.
bool parseJson(const LayoutValueReader& values, const std::string& text, Json& out) {
    detail::LayoutJsonParser parser(LayoutDocument::kMaxJsonDepth);
    return parser.parse(text, out) || values.fail(parser.faultPath(), parser.faultMessage());
}

bool readVersion(const LayoutValueReader& values, const Json& top, int& out) {
    const Field version = field(top, "", "version");
    int64_t number = 0;
    if (!values.require(version) || !values.readInt(version, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max(), number)) {
        return false;
    }
    if (number != LayoutDocument::kFormatVersion) {
        return values.fail(version.path, "version " + std::to_string(number) +
                                             " is not supported (this build reads version " +
                                             std::to_string(LayoutDocument::kFormatVersion) + ")");
    }
    // The cast cannot lose anything: by now the number equals kFormatVersion.
    out = static_cast<int>(number);
    return true;
}

// Checks and reads the top level in a fixed order, stopping at the first fault. The root's size
// comes from the design size, and the timeline reader is handed the root, so those parts must be
// read before they are used.
bool readDocument(const LayoutValueReader& values, const Json& top, ParsedLayout& out) {
    if (!values.expectObject(top, "")) {
        return false;
    }
    // The version goes first, so a file in another format is reported as such and not for a field
    // this build does not know.
    if (!readVersion(values, top, out.version) ||
        !values.checkFields(top, "", {"version", "name", "designSize", "nodes", "timeline"}, {})) {
        return false;
    }
    const Field designSize = field(top, "", "designSize");
    if (!values.require(designSize) || !values.readSize(designSize, true, out.designSize)) {
        return false;
    }
    // The root is made here and not by the node reader; its path stays empty, and the file's
    // top-level nodes become its children.
    out.root.kind = LayoutNodeKind::eNode;
    out.root.contentSize = out.designSize;
    if (!values.readString(field(top, "", "name"), true, out.root.name)) {
        return false;
    }
    const Field nodes = field(top, "", "nodes");
    if (!values.require(nodes) ||
        !detail::LayoutNodeReader(values).readChildList(nodes, 0, out.root.children)) {
        return false;
    }
    const Field timeline = field(top, "", "timeline");
    // Null means the key is absent, which is allowed. A JSON null written in the file is still a
    // present value and goes to the reader.
    if (timeline.value != nullptr) {
        // Creates the empty timeline first, so the reader has an object to fill.
        out.timeline.emplace();
        return detail::LayoutTimelineReader(values).readTimeline(*timeline.value, timeline.path,
                                                                 out.root, *out.timeline);
    }
    return true;
}

// Tests a node before its children and finishes each child's subtree before the next sibling. If
// the first child contains a grandchild "x" and the second child is itself "x", the grandchild
// wins. The pointer returned refers into the tree passed in.
const LayoutNodeDesc* findFirstNamed(const LayoutNodeDesc& node, const std::string& name) {
    if (node.name == name) {
        return &node;
    }
    for (const LayoutNodeDesc& child : node.children) {
        if (const LayoutNodeDesc* found = findFirstNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<LayoutDocument> LayoutDocument::parse(const std::string& text,
                                                      const std::string& sourceName) {
    const LayoutValueReader values(sourceName);
    Json json;
    ParsedLayout parsed;
    // The order matters: a duplicate key is refused only after the JSON has been filled in, so the
    // tree may be read only when parseJson succeeds.
    if (!parseJson(values, text, json) || !readDocument(values, json, parsed)) {
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<LayoutDocument> document(new LayoutDocument());
    document->m_sourceName = sourceName;
    document->m_version = parsed.version;
    document->m_designSize = parsed.designSize;
    document->m_root = std::move(parsed.root);
    document->m_timeline = std::move(parsed.timeline);
    return document;
}

std::unique_ptr<LayoutDocument> LayoutDocument::loadFile(const std::string& path) {
    std::string text;
    if (!FileUtils::shared().getContents(path, text)) {
        Log::print("%s: cannot read the file", path.c_str());
        return nullptr;
    }
    // A popup reads its layout each time it opens, many times a game, and parsing costs far
    // more than copying: the last good parse of each name is copied while its text is the same.
    static std::map<std::string, std::pair<std::string, std::unique_ptr<LayoutDocument>>>
        lastParses;
    auto& [parsedText, parsed] = lastParses[path];
    if (parsed && parsedText == text) {
        return std::unique_ptr<LayoutDocument>(new LayoutDocument(*parsed));
    }
    std::unique_ptr<LayoutDocument> document = parse(text, path);
    if (document) {
        parsed.reset(new LayoutDocument(*document));
        parsedText = std::move(text);
    }
    return document;
}

// The search includes the root, so the file's own name can match. The result points into this
// document and must not be used after it is destroyed.
const LayoutNodeDesc* LayoutDocument::findNode(const std::string& name) const {
    // Unnamed nodes are not addressable, so the empty name finds nothing.
    return name.empty() ? nullptr : findFirstNamed(m_root, name);
}

// Forwards to the reader, so callers get the spelling without including the detail headers and
// their nlohmann types.
const char* LayoutDocument::kindName(LayoutNodeKind kind) {
    return detail::LayoutNodeReader::kindName(kind);
}

const char* LayoutDocument::easeName(LayoutEase ease) {
    return detail::LayoutTimelineReader::easeName(ease);
}

} // namespace engine
