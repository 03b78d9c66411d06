// Reads the node tree of a layout file, kind by kind, with the defaults of each kind.
#include "engine/layout/LayoutNodeReader.h"

#include "engine/layout/LayoutDocument.h"

#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine::detail {
namespace {

// Turns the JSON of a layout's nodes into a tree of LayoutNodeDesc by recursive descent:
// readChildList calls readNode on the array's elements, and readNode ends by calling readChildList
// on the node's own children. Within a node the kind is settled first, because its table entry
// supplies the defaults and the field names to check; the common properties, the kind's properties
// and the children follow. The reading methods stop at the first fault and return false, which
// travels up through the callers and leaves the output partly filled. The list below names the
// fields that a node of whatever kind may carry.
const std::vector<const char*> kCommonFields = {
    "kind",         "name",         "tag",         "position", "percentPosition",
    "anchor",       "size",         "percentSize", "scale",    "rotation",
    "visible",      "opacity",      "color",       "zOrder",   "cascadeOpacity",
    "cascadeColor", "touchEnabled", "children"};

} // namespace

// One row of the kind table. A new kind needs a row in kindTable(), or readKind rejects its name,
// and a case in readKindProperties, or its own fields pass the field check but are not read.
struct LayoutNodeReader::KindInfo {
    LayoutNodeKind kind;
    const char* name;
    Vec2 anchor;                     // the default anchor of the kind
    bool touchEnabled;               // the default of "touchEnabled"
    // readNode passes these to checkFields together with kCommonFields, so a key that
    // readKindProperties looks up for the kind belongs here too.
    std::vector<const char*> fields; // the fields of the kind besides the common ones
};

// The table is built on the first call and lives until the program ends, which is why readKind can
// hand out pointers to its rows.
const std::vector<LayoutNodeReader::KindInfo>& LayoutNodeReader::kindTable() {
    static const std::vector<KindInfo> table = {
        {LayoutNodeKind::eNode, "Node", Vec2(0.0f, 0.0f), false, {}},
        {LayoutNodeKind::eSprite, "Sprite", Vec2(0.5f, 0.5f), false, {"image"}},
        {LayoutNodeKind::eImageView, "ImageView", Vec2(0.5f, 0.5f), false, {"image", "nineSlice"}},
        {LayoutNodeKind::eButton,
         "Button",
         Vec2(0.5f, 0.5f),
         true,
         {"normal", "pressed", "disabled", "nineSlice", "title", "enabled"}},
        {LayoutNodeKind::eCheckBox,
         "CheckBox",
         Vec2(0.5f, 0.5f),
         true,
         {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled",
          "selected", "enabled"}},
        {LayoutNodeKind::eTextBMFont, "TextBMFont", Vec2(0.5f, 0.5f), false, {"text", "font"}},
        {LayoutNodeKind::eLayer, "Layer", Vec2(0.0f, 0.0f), false, {"backgroundColor"}},
        {LayoutNodeKind::ePanel, "Panel", Vec2(0.0f, 0.0f), false, {"backgroundColor"}},
    };
    return table;
}

// Searches the table by enum value, the reverse of readKind's search by name. A value without a
// row gives an empty string, not null.
const char* LayoutNodeReader::kindName(LayoutNodeKind kind) {
    for (const KindInfo& info : kindTable()) {
        if (info.kind == kind) {
            return info.name;
        }
    }
    return "";
}

// ---- Nodes ----

bool LayoutNodeReader::readChildList(const Field& f, int depth,
                                     std::vector<LayoutNodeDesc>& out) const {
    // A node without "children" is a leaf: that is a success, and `out` stays as it came.
    if (f.value == nullptr) {
        return true;
    }
    if (!m_values.expect(f.value->is_array(), *f.value, f.path, "an array")) {
        return false;
    }
    // Maps a name to the path of the sibling that took it. The map is new for each list, so the
    // same name may appear again under another parent.
    std::map<std::string, std::string> pathByName;
    for (size_t i = 0; i < f.value->size(); ++i) {
        const std::string childPath = indexPath(f.path, i);
        LayoutNodeDesc child;
        // Children sit one level below their parent: called with depth 0 for the root, this reads
        // its children at depth 1 and, through readNode, their children at depth 2.
        if (!readNode((*f.value)[i], childPath, depth + 1, child)) {
            return false;
        }
        // Unnamed nodes stay out of the map, so a list may hold several of them without a clash.
        if (!child.name.empty()) {
            // emplace leaves an existing entry untouched, so on a clash taken.first still refers
            // to the earlier sibling and the message can give its path.
            const auto taken = pathByName.emplace(child.name, childPath);
            if (!taken.second) {
                return m_values.fail(joinPath(childPath, "name"), inQuotes(child.name) +
                                                                      " is already the name of " +
                                                                      taken.first->second);
            }
        }
        // The map holds its own copy of the name, so the child and its whole subtree can be moved
        // instead of copied.
        out.push_back(std::move(child));
    }
    return true;
}

bool LayoutNodeReader::readNode(const Json& value, const std::string& path, int depth,
                                LayoutNodeDesc& out) const {
    // Checked before anything else, since this is what bounds the recursion between readNode and
    // readChildList. A node at exactly kMaxNodeDepth is still accepted; one level further fails.
    if (depth > LayoutDocument::kMaxNodeDepth) {
        return m_values.fail(path, "nodes nested deeper than " +
                                       std::to_string(LayoutDocument::kMaxNodeDepth) + " levels");
    }
    if (!m_values.expectObject(value, path)) {
        return false;
    }
    const KindInfo* info = nullptr;
    // The order matters: `info` is null until readKind succeeds, and the || keeps info->fields
    // from being evaluated when it fails.
    if (!readKind(value, path, info) ||
        !m_values.checkFields(value, path, kCommonFields, info->fields)) {
        return false;
    }
    out.kind = info->kind;
    out.path = path;
    // The kind's defaults go in before readCommon runs, so that an "anchor" or "touchEnabled" in
    // the file replaces them. A Button without "touchEnabled" therefore stays touchable, while a
    // Sprite does not. Set afterwards, they would overwrite what the file says.
    out.anchor = info->anchor;
    out.touchEnabled = info->touchEnabled;
    // readCommon must come before readKindProperties, which looks at the sizes it has read to
    // judge a Layer or Panel. The children come last, so a fault in the node itself is reported
    // before one in its subtree.
    return readCommon(value, path, out) && readKindProperties(value, path, *info, out) &&
           readChildList(field(value, path, "children"), depth, out.children);
}

// Sets `out` only on success, to a row of the static table that the caller must not free.
bool LayoutNodeReader::readKind(const Json& node, const std::string& path,
                                const KindInfo*& out) const {
    const Field kind = field(node, path, "kind");
    std::string name;
    if (!m_values.require(kind) || !m_values.readString(kind, false, name)) {
        return false;
    }
    for (const KindInfo& info : kindTable()) {
        // The spelling must match exactly, including case: "Sprite" is found, "sprite" ends in the
        // fault below.
        if (name == info.name) {
            out = &info;
            return true;
        }
    }
    return m_values.fail(kind.path, "unknown node kind " + inQuotes(name));
}

// One && chain, so the first field that fails ends the reading and later fields keep their earlier
// values. The two exclusive checks come first, so a conflict between a plain and a percent form is
// reported before either value is read. `out` must already hold the kind's defaults for the anchor
// and touch.
bool LayoutNodeReader::readCommon(const Json& node, const std::string& path,
                                  LayoutNodeDesc& out) const {
    return m_values.exclusive(node, path, "position", "percentPosition") &&
           m_values.exclusive(node, path, "size", "percentSize") &&
           m_values.readString(field(node, path, "name"), true, out.name) &&
           m_values.readInt32(field(node, path, "tag"), out.tag) &&
           m_values.readPoint(field(node, path, "position"), out.position) &&
           m_values.readOptionalPoint(field(node, path, "percentPosition"), out.percentPosition) &&
           m_values.readPoint(field(node, path, "anchor"), out.anchor) &&
           m_values.readOptionalSize(field(node, path, "size"), out.contentSize) &&
           m_values.readOptionalSize(field(node, path, "percentSize"), out.percentSize) &&
           readScale(field(node, path, "scale"), out.scaleX, out.scaleY) &&
           m_values.readNumber(field(node, path, "rotation"), out.rotation) &&
           m_values.readBool(field(node, path, "visible"), out.visible) &&
           m_values.readByte(field(node, path, "opacity"), out.opacity) &&
           m_values.readColor3(field(node, path, "color"), out.color) &&
           m_values.readInt32(field(node, path, "zOrder"), out.zOrder) &&
           m_values.readBool(field(node, path, "cascadeOpacity"), out.cascadeOpacity) &&
           m_values.readBool(field(node, path, "cascadeColor"), out.cascadeColor) &&
           m_values.readBool(field(node, path, "touchEnabled"), out.touchEnabled);
}

// Expects readCommon to have filled `out` already, and `info` to be the row of the node's kind.
bool LayoutNodeReader::readKindProperties(const Json& node, const std::string& path,
                                          const KindInfo& info, LayoutNodeDesc& out) const {
    switch (info.kind) {
    case LayoutNodeKind::eNode:
        return true;
    case LayoutNodeKind::eSprite:
        return requireImage(node, path, "image", out.image);
    case LayoutNodeKind::eImageView:
        return requireImage(node, path, "image", out.image) &&
               readInsets(field(node, path, "nineSlice"), out.nineSlice);
    case LayoutNodeKind::eButton:
        return readButton(node, path, out.button);
    case LayoutNodeKind::eCheckBox:
        return readCheckBox(node, path, out.checkBox);
    // The braces give the two locals their own scope; without them the later case labels would
    // jump past their initialization, which C++ forbids.
    case LayoutNodeKind::eTextBMFont: {
        const Field text = field(node, path, "text");
        const Field font = field(node, path, "font");
        return m_values.require(text) && m_values.readString(text, true, out.text) &&
               m_values.require(font) && m_values.readString(font, false, out.font);
    }
    case LayoutNodeKind::eLayer:
    case LayoutNodeKind::ePanel:
        // Sizes are optional in readCommon, but these two kinds need one. A Panel with only
        // "percentSize" passes; one with neither fails at the node's own path, as there is no
        // single field to point to.
        if (!out.contentSize && !out.percentSize) {
            return m_values.fail(path, std::string("a ") + info.name +
                                           " needs \"size\" or \"percentSize\"");
        }
        return m_values.readColor4(field(node, path, "backgroundColor"), out.backgroundColor);
    }
    // The listed cases all return by themselves, so only a kind without a case gets here, and it
    // is accepted with nothing more read.
    return true;
}

// Only "normal" must be present. The other parts may be missing and then keep the values that
// `out` came with.
bool LayoutNodeReader::readButton(const Json& node, const std::string& path,
                                  LayoutButtonProps& out) const {
    return requireImage(node, path, "normal", out.normal) &&
           readImage(field(node, path, "pressed"), out.pressed) &&
           readImage(field(node, path, "disabled"), out.disabled) &&
           readInsets(field(node, path, "nineSlice"), out.nineSlice) &&
           readTitle(field(node, path, "title"), out.title) &&
           m_values.readBool(field(node, path, "enabled"), out.enabled);
}

// "background" and "cross" are required, the remaining images and the two flags optional. The
// chain's order decides which fault is reported when there are several.
bool LayoutNodeReader::readCheckBox(const Json& node, const std::string& path,
                                    LayoutCheckBoxProps& out) const {
    return requireImage(node, path, "background", out.background) &&
           readImage(field(node, path, "backgroundSelected"), out.backgroundSelected) &&
           requireImage(node, path, "cross", out.cross) &&
           readImage(field(node, path, "backgroundDisabled"), out.backgroundDisabled) &&
           readImage(field(node, path, "crossDisabled"), out.crossDisabled) &&
           m_values.readBool(field(node, path, "selected"), out.selected) &&
           m_values.readBool(field(node, path, "enabled"), out.enabled);
}

// ---- Property objects ----

// "scale": 0.8 for both axes, or {"x": 1, "y": -1} to set them apart.
bool LayoutNodeReader::readScale(const Field& f, float& scaleX, float& scaleY) const {
    if (f.value == nullptr) {
        return true;
    }
    if (f.value->is_number()) {
        // Read into a local, so that both axes change together or, on a failure, not at all.
        float uniform = 1.0f;
        if (!m_values.readNumber(f, uniform)) {
            return false;
        }
        scaleX = uniform;
        scaleY = uniform;
        return true;
    }
    // Tested here rather than left to readPoint, so that a value such as a string gets a message
    // naming both accepted forms.
    if (!m_values.expect(f.value->is_object(), *f.value, f.path, "a number or an object")) {
        return false;
    }
    Vec2 scale;
    if (!m_values.readPoint(f, scale)) {
        return false;
    }
    scaleX = scale.x;
    scaleY = scale.y;
    return true;
}

// The presence check has to be made here, because readImage takes a missing field as a success.
bool LayoutNodeReader::requireImage(const Json& node, const std::string& path, const char* key,
                                    LayoutImage& out) const {
    const Field image = field(node, path, key);
    return m_values.require(image) && readImage(image, out);
}

// {"frame": "btn_ok.png"} from the sprite sheets, or {"file": "res/bg.png"}.
bool LayoutNodeReader::readImage(const Field& f, LayoutImage& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& object = *f.value;
    if (!m_values.expectObject(object, f.path) ||
        !m_values.checkFields(object, f.path, {"frame", "file"}, {})) {
        return false;
    }
    const Field frame = field(object, f.path, "frame");
    const Field file = field(object, f.path, "file");
    // Compares the two absences: with neither key given it is true == true, with both it is false
    // == false, and either way the image is refused. Only one key present makes the sides differ.
    if ((frame.value == nullptr) == (file.value == nullptr)) {
        return m_values.fail(f.path, "needs exactly one of \"frame\" and \"file\"");
    }
    const Field& source = frame.value != nullptr ? frame : file;
    if (!m_values.readString(source, false, out.name)) {
        return false;
    }
    // Set after the name has been read, so a failed read leaves the source as it was.
    out.source = frame.value != nullptr ? LayoutImage::Source::eFrame : LayoutImage::Source::eFile;
    return true;
}

// A missing field leaves the optional untouched, while a present one must give four margins; there
// is no default for a single side.
bool LayoutNodeReader::readInsets(const Field& f, std::optional<LayoutInsets>& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& object = *f.value;
    if (!m_values.expectObject(object, f.path) ||
        !m_values.checkFields(object, f.path, {"left", "right", "top", "bottom"}, {})) {
        return false;
    }
    LayoutInsets insets;
    // Pairs a key with the member it fills, so one loop can serve the four sides. The pointers
    // refer to the local `insets`, which is copied out only after the loop.
    const std::pair<const char*, float*> sides[] = {{"left", &insets.left},
                                                    {"right", &insets.right},
                                                    {"top", &insets.top},
                                                    {"bottom", &insets.bottom}};
    for (const auto& side : sides) {
        const Field margin = field(object, f.path, side.first);
        if (!m_values.require(margin) || !m_values.readNonNegative(margin, *side.second)) {
            return false;
        }
    }
    // Reached only when the four sides have been read, so a value that this method stores is
    // complete.
    out = insets;
    return true;
}

// Within a title "text" and "font" are required. A missing "color" keeps the default of
// LayoutButtonTitle, and a fault leaves `out` unchanged because the title is built in a local.
bool LayoutNodeReader::readTitle(const Field& f, std::optional<LayoutButtonTitle>& out) const {
    if (f.value == nullptr) {
        return true;
    }
    const Json& object = *f.value;
    if (!m_values.expectObject(object, f.path) ||
        !m_values.checkFields(object, f.path, {"text", "font", "color"}, {})) {
        return false;
    }
    LayoutButtonTitle title;
    const Field text = field(object, f.path, "text");
    const Field font = field(object, f.path, "font");
    if (!m_values.require(text) || !m_values.readString(text, true, title.text) ||
        !m_values.require(font) || !m_values.readString(font, false, title.font) ||
        !m_values.readColor3(field(object, f.path, "color"), title.color)) {
        return false;
    }
    out = title;
    return true;
}

} // namespace engine::detail
