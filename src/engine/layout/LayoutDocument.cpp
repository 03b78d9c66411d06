// Reads the layout format strictly: the first fault gives one log line naming the file and the
// JSON path ("MainScene.csb: nodes[2].opacity: 300 is outside 0..255") and a null document.
#include "engine/layout/LayoutDocument.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// ---- File spellings ----

struct KindInfo {
    LayoutNodeKind kind;
    const char* name;
    Vec2 anchor;                     // the default anchor of the kind
    bool touchEnabled;               // the default of "touchEnabled"
    std::vector<const char*> fields; // the fields of the kind besides the common ones
};

const std::vector<KindInfo>& kindTable() {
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

const std::vector<const char*> kCommonFields = {
    "kind",         "name",         "tag",         "position", "percentPosition",
    "anchor",       "size",         "percentSize", "scale",    "rotation",
    "visible",      "opacity",      "color",       "zOrder",   "cascadeOpacity",
    "cascadeColor", "touchEnabled", "children"};

struct EaseSpelling {
    LayoutEase ease;
    const char* name;
};

constexpr EaseSpelling kEases[] = {
    {LayoutEase::eLinear, "linear"},
    {LayoutEase::eSineIn, "sineIn"},
    {LayoutEase::eSineOut, "sineOut"},
    {LayoutEase::eSineInOut, "sineInOut"},
    {LayoutEase::eExponentialIn, "exponentialIn"},
    {LayoutEase::eExponentialOut, "exponentialOut"},
    {LayoutEase::eExponentialInOut, "exponentialInOut"},
    {LayoutEase::eBackIn, "backIn"},
    {LayoutEase::eBackOut, "backOut"},
    {LayoutEase::eBackInOut, "backInOut"},
    {LayoutEase::eBounceIn, "bounceIn"},
    {LayoutEase::eBounceOut, "bounceOut"},
    {LayoutEase::eBounceInOut, "bounceInOut"},
    {LayoutEase::eElasticIn, "elasticIn"},
    {LayoutEase::eElasticOut, "elasticOut"},
    {LayoutEase::eElasticInOut, "elasticInOut"},
    {LayoutEase::eQuarticIn, "quarticIn"},
    {LayoutEase::eQuarticOut, "quarticOut"},
    {LayoutEase::eQuarticInOut, "quarticInOut"},
};

// Generous bounds that no real screen comes near; they keep frame arithmetic far from overflow.
constexpr int64_t kMaxDuration = 1000000;
constexpr double kMaxFrameRate = 1000.0;

// ---- Raw JSON checks done before the tree is built ----

// True when arrays and objects nest deeper than `limit` anywhere in `text`. Brackets inside
// strings do not count. Done before parsing so that a hostile file costs nothing.
bool nestsDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// Follows the parser's events to catch a key written twice in one object, which the JSON
// reader would otherwise settle silently by keeping the last one (a copy-paste slip).
class DuplicateKeyWatch {
public:
    bool onEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            openLevel(false);
            break;
        case Json::parse_event_t::array_start:
            openLevel(true);
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!m_levels.empty()) {
                m_levels.pop_back();
            }
            break;
        case Json::parse_event_t::key:
            noteKey(parsed.get<std::string>());
            break;
        case Json::parse_event_t::value:
            countElement();
            break;
        }
        return true;
    }

    bool found() const { return m_found; }
    const std::string& path() const { return m_path; }
    const std::string& key() const { return m_key; }

private:
    struct Level {
        bool isArray = false;
        size_t count = 0; // elements seen so far, when an array
        std::string key;  // the key being read, when an object
        std::set<std::string> keys;
    };

    void openLevel(bool isArray) {
        countElement();
        m_levels.emplace_back();
        m_levels.back().isArray = isArray;
    }

    void countElement() {
        if (!m_levels.empty() && m_levels.back().isArray) {
            ++m_levels.back().count;
        }
    }

    void noteKey(const std::string& key) {
        if (m_levels.empty()) {
            return;
        }
        Level& object = m_levels.back();
        if (!object.keys.insert(key).second && !m_found) {
            m_found = true;
            m_path = currentPath();
            m_key = key;
        }
        object.key = key;
    }

    // The path of the innermost open object, spelled like the reader's paths.
    std::string currentPath() const {
        std::string path;
        for (size_t i = 1; i < m_levels.size(); ++i) {
            const Level& parent = m_levels[i - 1];
            if (parent.isArray) {
                path += "[" + std::to_string(parent.count - 1) + "]";
            } else {
                path += (path.empty() ? "" : ".") + parent.key;
            }
        }
        return path;
    }

    std::vector<Level> m_levels;
    bool m_found = false;
    std::string m_path;
    std::string m_key;
};

// ---- Describing values in messages ----

// How a value reads in a message: scalars as written (strings shortened), containers by type.
// Never dumps a container, whose depth the reader does not bound.
std::string describe(const Json& value) {
    constexpr size_t kMaxShown = 40;
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return value.dump();
    case Json::value_t::string: {
        const std::string& text = value.get_ref<const std::string&>();
        if (text.size() <= kMaxShown) {
            return "the string " + value.dump();
        }
        return "a string \"" + text.substr(0, kMaxShown) + "...\"";
    }
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

std::string joinPath(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string indexPath(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// What the reader's exception says, without the library's "[json.exception...] " prefix. It
// may quote the offending bytes, so anything outside printable ASCII becomes '?' to keep the
// log line clean.
std::string jsonErrorText(const Json::exception& error) {
    std::string text = error.what();
    const size_t end = text.find("] ");
    if (end != std::string::npos) {
        text.erase(0, end + 2);
    }
    for (char& c : text) {
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return text;
}

// One field of an object: its value when present, and the paths for messages about it.
struct Field {
    const Json* value = nullptr; // null when the object lacks the field
    std::string parentPath;
    std::string key;
    std::string path;
};

Field field(const Json& object, const std::string& path, const char* key) {
    Field result;
    result.parentPath = path;
    result.key = key;
    result.path = joinPath(path, key);
    const auto found = object.find(key);
    if (found != object.end()) {
        result.value = &*found;
    }
    return result;
}

// What the document is made of once read; LayoutDocument takes it over.
struct ParsedLayout {
    int version = 0;
    Size designSize;
    LayoutNodeDesc root;
    std::optional<LayoutTimeline> timeline;
};

// Walks the JSON tree checking each value. Every reader returns false after logging the first
// fault, so callers only pass the false on. The `read...` helpers treat an absent field as
// fine and leave the output untouched; `require` makes a field mandatory.
class LayoutReader {
public:
    explicit LayoutReader(const std::string& sourceName) : m_sourceName(sourceName) {}

    bool fail(const std::string& path, const std::string& message) const {
        if (path.empty()) {
            Log::print("%s: %s", m_sourceName.c_str(), message.c_str());
        } else {
            Log::print("%s: %s: %s", m_sourceName.c_str(), path.c_str(), message.c_str());
        }
        return false;
    }

    bool parseJson(const std::string& text, Json& out) const {
        if (nestsDeeperThan(text, LayoutDocument::kMaxJsonDepth)) {
            return fail("", "arrays and objects nested deeper than " +
                                std::to_string(LayoutDocument::kMaxJsonDepth) + " levels");
        }
        DuplicateKeyWatch watch;
        try {
            out = Json::parse(text, [&watch](int, Json::parse_event_t event, Json& parsed) {
                return watch.onEvent(event, parsed);
            });
        } catch (const Json::exception& error) {
            return fail("", "not valid JSON: " + jsonErrorText(error));
        }
        if (watch.found()) {
            return fail(watch.path(), "duplicate field " + inQuotes(watch.key()));
        }
        return true;
    }

    bool readDocument(const Json& top, ParsedLayout& out) const {
        if (!expectObject(top, "")) {
            return false;
        }
        if (!readVersion(top, out.version) ||
            !checkFields(top, "", {"version", "name", "designSize", "nodes", "timeline"}, {})) {
            return false;
        }
        const Field designSize = field(top, "", "designSize");
        if (!require(designSize) || !readSize(designSize, true, out.designSize)) {
            return false;
        }
        out.root.kind = LayoutNodeKind::eNode;
        out.root.contentSize = out.designSize;
        if (!readString(field(top, "", "name"), true, out.root.name)) {
            return false;
        }
        const Field nodes = field(top, "", "nodes");
        if (!require(nodes) || !readChildList(nodes, 0, out.root.children)) {
            return false;
        }
        const Field timeline = field(top, "", "timeline");
        if (timeline.value != nullptr) {
            out.timeline.emplace();
            return readTimeline(*timeline.value, timeline.path, out.root, *out.timeline);
        }
        return true;
    }

private:
    // ---- Shapes and types ----

    bool require(const Field& f) const {
        return f.value != nullptr ||
               fail(f.parentPath, "missing required field " + inQuotes(f.key));
    }

    bool expect(bool ok, const Json& value, const std::string& path, const char* what) const {
        return ok || fail(path, std::string("expected ") + what + ", found " + describe(value));
    }

    bool expectObject(const Json& value, const std::string& path) const {
        return expect(value.is_object(), value, path, "an object");
    }

    // Refuses any field of `object` outside the two lists, so that a misspelt field is an
    // error instead of a property silently left at its default.
    bool checkFields(const Json& object, const std::string& path,
                     const std::vector<const char*>& allowed,
                     const std::vector<const char*>& alsoAllowed) const {
        for (const auto& item : object.items()) {
            if (!contains(allowed, item.key()) && !contains(alsoAllowed, item.key())) {
                return fail(path, "unknown field " + inQuotes(item.key()));
            }
        }
        return true;
    }

    static bool contains(const std::vector<const char*>& names, const std::string& name) {
        for (const char* candidate : names) {
            if (name == candidate) {
                return true;
            }
        }
        return false;
    }

    bool exclusive(const Json& object, const std::string& path, const char* first,
                   const char* second) const {
        if (object.contains(first) && object.contains(second)) {
            return fail(path, inQuotes(first) + " and " + inQuotes(second) + " exclude each other");
        }
        return true;
    }

    // ---- Scalars ----

    bool readString(const Field& f, bool allowEmpty, std::string& out) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_string(), *f.value, f.path, "a string")) {
            return false;
        }
        const std::string& text = f.value->get_ref<const std::string&>();
        if (!allowEmpty && text.empty()) {
            return fail(f.path, "must not be empty");
        }
        out = text;
        return true;
    }

    bool readBool(const Field& f, bool& out) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_boolean(), *f.value, f.path, "true or false")) {
            return false;
        }
        out = f.value->get<bool>();
        return true;
    }

    bool readInt(const Field& f, int64_t min, int64_t max, int64_t& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& value = *f.value;
        if (!expect(value.is_number_integer(), value, f.path, "an integer")) {
            return false;
        }
        bool inRange = false;
        int64_t number = 0;
        if (value.is_number_unsigned()) {
            const uint64_t magnitude = value.get<uint64_t>();
            inRange = magnitude <= static_cast<uint64_t>(max) &&
                      (min <= 0 || magnitude >= static_cast<uint64_t>(min));
            number = inRange ? static_cast<int64_t>(magnitude) : 0;
        } else {
            number = value.get<int64_t>();
            inRange = number >= min && number <= max;
        }
        if (!inRange) {
            return fail(f.path, value.dump() + " is outside " + std::to_string(min) + ".." +
                                    std::to_string(max));
        }
        out = number;
        return true;
    }

    bool readInt32(const Field& f, int& out) const {
        int64_t number = out;
        if (!readInt(f, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) {
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }

    bool readByte(const Field& f, uint8_t& out) const {
        int64_t number = out;
        if (!readInt(f, 0, 255, number)) {
            return false;
        }
        out = static_cast<uint8_t>(number);
        return true;
    }

    bool readNumber(const Field& f, float& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& value = *f.value;
        if (!expect(value.is_number(), value, f.path, "a number")) {
            return false;
        }
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
            return fail(f.path, value.dump() + " is too large");
        }
        out = static_cast<float>(number);
        return true;
    }

    bool readNonNegative(const Field& f, float& out) const {
        float number = out;
        if (!readNumber(f, number)) {
            return false;
        }
        if (number < 0.0f) {
            return fail(f.path, f.value->dump() + " is negative");
        }
        out = number;
        return true;
    }

    bool readPositive(const Field& f, float& out) const {
        float number = out;
        if (!readNumber(f, number)) {
            return false;
        }
        if (f.value != nullptr && !(number > 0.0f)) {
            return fail(f.path, f.value->dump() + " is not positive");
        }
        out = number;
        return true;
    }

    // ---- Small objects ----

    bool readVec2(const Field& f, const char* xKey, const char* yKey, Vec2& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& object = *f.value;
        if (!expectObject(object, f.path) || !checkFields(object, f.path, {xKey, yKey}, {})) {
            return false;
        }
        const Field x = field(object, f.path, xKey);
        const Field y = field(object, f.path, yKey);
        return require(x) && readNumber(x, out.x) && require(y) && readNumber(y, out.y);
    }

    bool readPoint(const Field& f, Vec2& out) const { return readVec2(f, "x", "y", out); }

    bool readOptionalPoint(const Field& f, std::optional<Vec2>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        Vec2 point;
        if (!readPoint(f, point)) {
            return false;
        }
        out = point;
        return true;
    }

    // A size's sides are never negative; a design size's must also be positive.
    bool readSize(const Field& f, bool positive, Size& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& object = *f.value;
        if (!expectObject(object, f.path) ||
            !checkFields(object, f.path, {"width", "height"}, {})) {
            return false;
        }
        const Field width = field(object, f.path, "width");
        const Field height = field(object, f.path, "height");
        if (!require(width) || !require(height)) {
            return false;
        }
        if (positive) {
            return readPositive(width, out.width) && readPositive(height, out.height);
        }
        return readNonNegative(width, out.width) && readNonNegative(height, out.height);
    }

    bool readOptionalSize(const Field& f, std::optional<Size>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        Size size;
        if (!readSize(f, false, size)) {
            return false;
        }
        out = size;
        return true;
    }

    // "scale": 0.8 for both axes, or {"x": 1, "y": -1} to set them apart.
    bool readScale(const Field& f, float& scaleX, float& scaleY) const {
        if (f.value == nullptr) {
            return true;
        }
        if (f.value->is_number()) {
            float uniform = 1.0f;
            if (!readNumber(f, uniform)) {
                return false;
            }
            scaleX = uniform;
            scaleY = uniform;
            return true;
        }
        if (!expect(f.value->is_object(), *f.value, f.path, "a number or an object")) {
            return false;
        }
        Vec2 scale;
        if (!readPoint(f, scale)) {
            return false;
        }
        scaleX = scale.x;
        scaleY = scale.y;
        return true;
    }

    bool readColorChannels(const Json& object, const std::string& path, uint8_t& r, uint8_t& g,
                           uint8_t& b) const {
        const Field red = field(object, path, "r");
        const Field green = field(object, path, "g");
        const Field blue = field(object, path, "b");
        return require(red) && readByte(red, r) && require(green) && readByte(green, g) &&
               require(blue) && readByte(blue, b);
    }

    bool readColor3(const Field& f, Color3B& out) const {
        if (f.value == nullptr) {
            return true;
        }
        return expectObject(*f.value, f.path) &&
               checkFields(*f.value, f.path, {"r", "g", "b"}, {}) &&
               readColorChannels(*f.value, f.path, out.r, out.g, out.b);
    }

    bool readColor4(const Field& f, std::optional<Color4B>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        Color4B color;
        if (!expectObject(*f.value, f.path) ||
            !checkFields(*f.value, f.path, {"r", "g", "b", "a"}, {}) ||
            !readColorChannels(*f.value, f.path, color.r, color.g, color.b) ||
            !readByte(field(*f.value, f.path, "a"), color.a)) {
            return false;
        }
        out = color;
        return true;
    }

    // {"frame": "btn_ok.png"} from the sprite sheets, or {"file": "res/bg.png"}.
    bool readImage(const Field& f, LayoutImage& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& object = *f.value;
        if (!expectObject(object, f.path) || !checkFields(object, f.path, {"frame", "file"}, {})) {
            return false;
        }
        const Field frame = field(object, f.path, "frame");
        const Field file = field(object, f.path, "file");
        if ((frame.value == nullptr) == (file.value == nullptr)) {
            return fail(f.path, "needs exactly one of \"frame\" and \"file\"");
        }
        const Field& source = frame.value != nullptr ? frame : file;
        if (!readString(source, false, out.name)) {
            return false;
        }
        out.source =
            frame.value != nullptr ? LayoutImage::Source::eFrame : LayoutImage::Source::eFile;
        return true;
    }

    bool readInsets(const Field& f, std::optional<LayoutInsets>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& object = *f.value;
        if (!expectObject(object, f.path) ||
            !checkFields(object, f.path, {"left", "right", "top", "bottom"}, {})) {
            return false;
        }
        LayoutInsets insets;
        const std::pair<const char*, float*> sides[] = {{"left", &insets.left},
                                                        {"right", &insets.right},
                                                        {"top", &insets.top},
                                                        {"bottom", &insets.bottom}};
        for (const auto& side : sides) {
            const Field margin = field(object, f.path, side.first);
            if (!require(margin) || !readNonNegative(margin, *side.second)) {
                return false;
            }
        }
        out = insets;
        return true;
    }

    bool readTitle(const Field& f, std::optional<LayoutButtonTitle>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        const Json& object = *f.value;
        if (!expectObject(object, f.path) ||
            !checkFields(object, f.path, {"text", "font", "color"}, {})) {
            return false;
        }
        LayoutButtonTitle title;
        const Field text = field(object, f.path, "text");
        const Field font = field(object, f.path, "font");
        if (!require(text) || !readString(text, true, title.text) || !require(font) ||
            !readString(font, false, title.font) ||
            !readColor3(field(object, f.path, "color"), title.color)) {
            return false;
        }
        out = title;
        return true;
    }

    // ---- Document ----

    bool readVersion(const Json& top, int& out) const {
        const Field version = field(top, "", "version");
        int64_t number = 0;
        if (!require(version) || !readInt(version, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max(), number)) {
            return false;
        }
        if (number != LayoutDocument::kFormatVersion) {
            return fail(version.path, "version " + std::to_string(number) +
                                          " is not supported (this build reads version " +
                                          std::to_string(LayoutDocument::kFormatVersion) + ")");
        }
        out = static_cast<int>(number);
        return true;
    }

    // ---- Nodes ----

    // Reads the children of a node at `depth` (the root is 0). Sibling names must differ: the
    // game finds nodes by name, so a second sibling of the same name could never be reached.
    bool readChildList(const Field& f, int depth, std::vector<LayoutNodeDesc>& out) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_array(), *f.value, f.path, "an array")) {
            return false;
        }
        std::map<std::string, std::string> pathByName;
        for (size_t i = 0; i < f.value->size(); ++i) {
            const std::string childPath = indexPath(f.path, i);
            LayoutNodeDesc child;
            if (!readNode((*f.value)[i], childPath, depth + 1, child)) {
                return false;
            }
            if (!child.name.empty()) {
                const auto taken = pathByName.emplace(child.name, childPath);
                if (!taken.second) {
                    return fail(joinPath(childPath, "name"), inQuotes(child.name) +
                                                                 " is already the name of " +
                                                                 taken.first->second);
                }
            }
            out.push_back(std::move(child));
        }
        return true;
    }

    bool readNode(const Json& value, const std::string& path, int depth,
                  LayoutNodeDesc& out) const {
        if (depth > LayoutDocument::kMaxNodeDepth) {
            return fail(path, "nodes nested deeper than " +
                                  std::to_string(LayoutDocument::kMaxNodeDepth) + " levels");
        }
        if (!expectObject(value, path)) {
            return false;
        }
        const KindInfo* info = nullptr;
        if (!readKind(value, path, info) ||
            !checkFields(value, path, kCommonFields, info->fields)) {
            return false;
        }
        out.kind = info->kind;
        out.path = path;
        out.anchor = info->anchor;
        out.touchEnabled = info->touchEnabled;
        return readCommon(value, path, out) && readKindProperties(value, path, *info, out) &&
               readChildList(field(value, path, "children"), depth, out.children);
    }

    bool readKind(const Json& node, const std::string& path, const KindInfo*& out) const {
        const Field kind = field(node, path, "kind");
        std::string name;
        if (!require(kind) || !readString(kind, false, name)) {
            return false;
        }
        for (const KindInfo& info : kindTable()) {
            if (name == info.name) {
                out = &info;
                return true;
            }
        }
        return fail(kind.path, "unknown node kind " + inQuotes(name));
    }

    bool readCommon(const Json& node, const std::string& path, LayoutNodeDesc& out) const {
        return exclusive(node, path, "position", "percentPosition") &&
               exclusive(node, path, "size", "percentSize") &&
               readString(field(node, path, "name"), true, out.name) &&
               readInt32(field(node, path, "tag"), out.tag) &&
               readPoint(field(node, path, "position"), out.position) &&
               readOptionalPoint(field(node, path, "percentPosition"), out.percentPosition) &&
               readPoint(field(node, path, "anchor"), out.anchor) &&
               readOptionalSize(field(node, path, "size"), out.contentSize) &&
               readOptionalSize(field(node, path, "percentSize"), out.percentSize) &&
               readScale(field(node, path, "scale"), out.scaleX, out.scaleY) &&
               readNumber(field(node, path, "rotation"), out.rotation) &&
               readBool(field(node, path, "visible"), out.visible) &&
               readByte(field(node, path, "opacity"), out.opacity) &&
               readColor3(field(node, path, "color"), out.color) &&
               readInt32(field(node, path, "zOrder"), out.zOrder) &&
               readBool(field(node, path, "cascadeOpacity"), out.cascadeOpacity) &&
               readBool(field(node, path, "cascadeColor"), out.cascadeColor) &&
               readBool(field(node, path, "touchEnabled"), out.touchEnabled);
    }

    bool readKindProperties(const Json& node, const std::string& path, const KindInfo& info,
                            LayoutNodeDesc& out) const {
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
        case LayoutNodeKind::eTextBMFont: {
            const Field text = field(node, path, "text");
            const Field font = field(node, path, "font");
            return require(text) && readString(text, true, out.text) && require(font) &&
                   readString(font, false, out.font);
        }
        case LayoutNodeKind::eLayer:
        case LayoutNodeKind::ePanel:
            if (!out.contentSize && !out.percentSize) {
                return fail(path,
                            std::string("a ") + info.name + " needs \"size\" or \"percentSize\"");
            }
            return readColor4(field(node, path, "backgroundColor"), out.backgroundColor);
        }
        return true;
    }

    bool requireImage(const Json& node, const std::string& path, const char* key,
                      LayoutImage& out) const {
        const Field image = field(node, path, key);
        return require(image) && readImage(image, out);
    }

    bool readButton(const Json& node, const std::string& path, LayoutButtonProps& out) const {
        return requireImage(node, path, "normal", out.normal) &&
               readImage(field(node, path, "pressed"), out.pressed) &&
               readImage(field(node, path, "disabled"), out.disabled) &&
               readInsets(field(node, path, "nineSlice"), out.nineSlice) &&
               readTitle(field(node, path, "title"), out.title) &&
               readBool(field(node, path, "enabled"), out.enabled);
    }

    bool readCheckBox(const Json& node, const std::string& path, LayoutCheckBoxProps& out) const {
        return requireImage(node, path, "background", out.background) &&
               readImage(field(node, path, "backgroundSelected"), out.backgroundSelected) &&
               requireImage(node, path, "cross", out.cross) &&
               readImage(field(node, path, "backgroundDisabled"), out.backgroundDisabled) &&
               readImage(field(node, path, "crossDisabled"), out.crossDisabled) &&
               readBool(field(node, path, "selected"), out.selected) &&
               readBool(field(node, path, "enabled"), out.enabled);
    }

    // ---- Timeline ----

    bool readTimeline(const Json& value, const std::string& path, const LayoutNodeDesc& root,
                      LayoutTimeline& out) const {
        if (!expectObject(value, path) ||
            !checkFields(value, path, {"frameRate", "duration", "tracks", "animations"}, {})) {
            return false;
        }
        const Field frameRate = field(value, path, "frameRate");
        const Field duration = field(value, path, "duration");
        int64_t frames = 0;
        if (!require(frameRate) || !readPositive(frameRate, out.frameRate) || !require(duration) ||
            !readInt(duration, 1, kMaxDuration, frames)) {
            return false;
        }
        if (out.frameRate > kMaxFrameRate) {
            return fail(frameRate.path, frameRate.value->dump() + " is outside 0.." +
                                            std::to_string(static_cast<int>(kMaxFrameRate)));
        }
        out.duration = static_cast<int>(frames);
        return readTracks(field(value, path, "tracks"), root, out) &&
               readAnimations(field(value, path, "animations"), out);
    }

    bool readTracks(const Field& f, const LayoutNodeDesc& root, LayoutTimeline& out) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_array(), *f.value, f.path, "an array")) {
            return false;
        }
        std::map<std::string, std::string> pathByNode;
        for (size_t i = 0; i < f.value->size(); ++i) {
            const std::string trackPath = indexPath(f.path, i);
            LayoutTrack track;
            if (!readTrack((*f.value)[i], trackPath, out.duration, track) ||
                !checkTarget(root, joinPath(trackPath, "node"), track.node)) {
                return false;
            }
            const auto taken = pathByNode.emplace(track.node, trackPath);
            if (!taken.second) {
                return fail(joinPath(trackPath, "node"), inQuotes(track.node) +
                                                             " already has a track at " +
                                                             taken.first->second);
            }
            out.tracks.push_back(std::move(track));
        }
        return true;
    }

    // A track drives exactly one node, so its name must be in the tree once.
    bool checkTarget(const LayoutNodeDesc& root, const std::string& path,
                     const std::string& name) const {
        const int count = countNamed(root, name);
        if (count == 0) {
            return fail(path, "no node is named " + inQuotes(name));
        }
        if (count > 1) {
            return fail(path, "more than one node is named " + inQuotes(name) +
                                  ", so the track's node is ambiguous");
        }
        return true;
    }

    static int countNamed(const LayoutNodeDesc& node, const std::string& name) {
        int count = node.name == name ? 1 : 0;
        for (const LayoutNodeDesc& child : node.children) {
            count += countNamed(child, name);
        }
        return count;
    }

    bool readTrack(const Json& value, const std::string& path, int duration,
                   LayoutTrack& out) const {
        if (!expectObject(value, path) ||
            !checkFields(value, path,
                         {"node", "position", "scale", "rotation", "opacity", "visible"}, {})) {
            return false;
        }
        const Field node = field(value, path, "node");
        if (!require(node) || !readString(node, false, out.node)) {
            return false;
        }
        const bool drivesSomething = value.contains("position") || value.contains("scale") ||
                                     value.contains("rotation") || value.contains("opacity") ||
                                     value.contains("visible");
        if (!drivesSomething) {
            return fail(path, "a track needs at least one of \"position\", \"scale\", "
                              "\"rotation\", \"opacity\" and \"visible\"");
        }
        const auto vec2Key = [this](const Json& key, const std::string& keyPath,
                                    LayoutVec2Key& keyOut) {
            return checkFields(key, keyPath, {"frame", "x", "y", "ease"}, {}) &&
                   readRequiredNumber(key, keyPath, "x", keyOut.value.x) &&
                   readRequiredNumber(key, keyPath, "y", keyOut.value.y) &&
                   readEase(field(key, keyPath, "ease"), keyOut.ease);
        };
        const auto rotationKey = [this](const Json& key, const std::string& keyPath,
                                        LayoutFloatKey& keyOut) {
            return checkFields(key, keyPath, {"frame", "value", "ease"}, {}) &&
                   readRequiredNumber(key, keyPath, "value", keyOut.value) &&
                   readEase(field(key, keyPath, "ease"), keyOut.ease);
        };
        const auto opacityKey = [this](const Json& key, const std::string& keyPath,
                                       LayoutFloatKey& keyOut) {
            const Field level = field(key, keyPath, "value");
            int64_t opacity = 0;
            if (!checkFields(key, keyPath, {"frame", "value", "ease"}, {}) || !require(level) ||
                !readInt(level, 0, 255, opacity)) {
                return false;
            }
            keyOut.value = static_cast<float>(opacity);
            return readEase(field(key, keyPath, "ease"), keyOut.ease);
        };
        const auto visibleKey = [this](const Json& key, const std::string& keyPath,
                                       LayoutBoolKey& keyOut) {
            const Field shown = field(key, keyPath, "value");
            return checkFields(key, keyPath, {"frame", "value"}, {}) && require(shown) &&
                   readBool(shown, keyOut.value);
        };
        return readKeys(field(value, path, "position"), duration, out.position, vec2Key) &&
               readKeys(field(value, path, "scale"), duration, out.scale, vec2Key) &&
               readKeys(field(value, path, "rotation"), duration, out.rotation, rotationKey) &&
               readKeys(field(value, path, "opacity"), duration, out.opacity, opacityKey) &&
               readKeys(field(value, path, "visible"), duration, out.visible, visibleKey);
    }

    bool readRequiredNumber(const Json& object, const std::string& path, const char* key,
                            float& out) const {
        const Field number = field(object, path, key);
        return require(number) && readNumber(number, out);
    }

    // A property's keyframes: a non-empty list, frames within the timeline and strictly
    // increasing, so that every moment has one well-defined pair of keys around it.
    template <typename Key, typename ReadValues>
    bool readKeys(const Field& f, int duration, std::vector<Key>& out,
                  const ReadValues& readValues) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_array(), *f.value, f.path, "an array")) {
            return false;
        }
        if (f.value->empty()) {
            return fail(f.path, "needs at least one keyframe");
        }
        for (size_t i = 0; i < f.value->size(); ++i) {
            const Json& keyValue = (*f.value)[i];
            const std::string keyPath = indexPath(f.path, i);
            if (!expectObject(keyValue, keyPath)) {
                return false;
            }
            const Field frame = field(keyValue, keyPath, "frame");
            int64_t frameNumber = 0;
            if (!require(frame) || !readInt(frame, 0, duration, frameNumber)) {
                return false;
            }
            Key key;
            key.frame = static_cast<int>(frameNumber);
            if (!out.empty() && key.frame <= out.back().frame) {
                return fail(frame.path, "frame " + std::to_string(key.frame) +
                                            " does not come after frame " +
                                            std::to_string(out.back().frame));
            }
            if (!readValues(keyValue, keyPath, key)) {
                return false;
            }
            out.push_back(key);
        }
        return true;
    }

    bool readEase(const Field& f, LayoutEase& out) const {
        std::string name;
        if (f.value == nullptr) {
            return true;
        }
        if (!readString(f, false, name)) {
            return false;
        }
        for (const EaseSpelling& spelling : kEases) {
            if (name == spelling.name) {
                out = spelling.ease;
                return true;
            }
        }
        return fail(f.path, "unknown easing " + inQuotes(name));
    }

    bool readAnimations(const Field& f, LayoutTimeline& out) const {
        if (f.value == nullptr) {
            return true;
        }
        if (!expect(f.value->is_array(), *f.value, f.path, "an array")) {
            return false;
        }
        std::map<std::string, std::string> pathByName;
        for (size_t i = 0; i < f.value->size(); ++i) {
            const std::string animationPath = indexPath(f.path, i);
            LayoutAnimation animation;
            if (!readAnimation((*f.value)[i], animationPath, out.duration, animation)) {
                return false;
            }
            const auto taken = pathByName.emplace(animation.name, animationPath);
            if (!taken.second) {
                return fail(joinPath(animationPath, "name"),
                            inQuotes(animation.name) + " already names " + taken.first->second);
            }
            out.animations.push_back(std::move(animation));
        }
        return true;
    }

    bool readAnimation(const Json& value, const std::string& path, int duration,
                       LayoutAnimation& out) const {
        if (!expectObject(value, path) || !checkFields(value, path, {"name", "start", "end"}, {})) {
            return false;
        }
        const Field name = field(value, path, "name");
        const Field start = field(value, path, "start");
        const Field end = field(value, path, "end");
        int64_t startFrame = 0;
        int64_t endFrame = 0;
        if (!require(name) || !readString(name, false, out.name) || !require(start) ||
            !readInt(start, 0, duration, startFrame) || !require(end) ||
            !readInt(end, 0, duration, endFrame)) {
            return false;
        }
        if (endFrame < startFrame) {
            return fail(end.path, "end " + std::to_string(endFrame) + " is before start " +
                                      std::to_string(startFrame));
        }
        out.startFrame = static_cast<int>(startFrame);
        out.endFrame = static_cast<int>(endFrame);
        return true;
    }

    std::string m_sourceName;
};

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
    const LayoutReader reader(sourceName);
    Json json;
    ParsedLayout parsed;
    if (!reader.parseJson(text, json) || !reader.readDocument(json, parsed)) {
        return nullptr;
    }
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
    return parse(text, path);
}

const LayoutNodeDesc* LayoutDocument::findNode(const std::string& name) const {
    // Unnamed nodes are not addressable, so the empty name finds nothing.
    return name.empty() ? nullptr : findFirstNamed(m_root, name);
}

const char* LayoutDocument::kindName(LayoutNodeKind kind) {
    for (const KindInfo& info : kindTable()) {
        if (info.kind == kind) {
            return info.name;
        }
    }
    return "";
}

const char* LayoutDocument::easeName(LayoutEase ease) {
    for (const EaseSpelling& spelling : kEases) {
        if (spelling.ease == ease) {
            return spelling.name;
        }
    }
    return "";
}

} // namespace engine
