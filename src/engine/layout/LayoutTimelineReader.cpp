// Reads the animation timeline of a layout file: tracks of strictly ordered keyframes and the
// named frame ranges, all within the timeline's duration.
#include "engine/layout/LayoutTimelineReader.h"

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine::detail {
namespace {

// Turns the JSON of a timeline into a LayoutTimeline and checks it against the node tree, which
// must have been read before. readTimeline takes the frame rate and duration first, since the
// duration is the upper limit for the frames in tracks and ranges. Tracks then go through
// readTrack to readKeys, a template that handles the order of the frames and leaves the rest of a
// keyframe to a member function chosen for the property. The reading methods stop at the first
// fault with false, and what was stored until then stays in the output. A single table of easing
// names serves both the reader and easeName.
struct EaseSpelling {
    LayoutEase ease;
    const char* name;
};

// Read in both directions: readEase searches by name, easeName by value. An easing added to
// LayoutEase needs a row here, or files cannot use it and easeName gives an empty string for it.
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
// The limit itself is allowed: 1000 passes the test in readTimeline, 1000.5 does not.
constexpr double kMaxFrameRate = 1000.0;

} // namespace

// The inverse of readEase. The result points to a string literal, so it stays valid and must not
// be freed.
const char* LayoutTimelineReader::easeName(LayoutEase ease) {
    for (const EaseSpelling& spelling : kEases) {
        if (spelling.ease == ease) {
            return spelling.name;
        }
    }
    return "";
}

// `out` should be a fresh timeline, because tracks and animations are appended to its lists rather
// than replacing them.
bool LayoutTimelineReader::readTimeline(const Json& value, const std::string& path,
                                        const LayoutNodeDesc& root, LayoutTimeline& out) const {
    if (!m_values.expectObject(value, path) ||
        !m_values.checkFields(value, path, {"frameRate", "duration", "tracks", "animations"}, {})) {
        return false;
    }
    const Field frameRate = field(value, path, "frameRate");
    const Field duration = field(value, path, "duration");
    int64_t frames = 0;
    // "frameRate" and "duration" are both required, and the duration is at least 1 frame.
    // readPositive covers the lower bound of the rate, so that frameToSeconds does not divide by
    // zero; the upper bound follows below.
    if (!m_values.require(frameRate) || !m_values.readPositive(frameRate, out.frameRate) ||
        !m_values.require(duration) || !m_values.readInt(duration, 1, kMaxDuration, frames)) {
        return false;
    }
    // The message quotes the number as JSON text through dump(). The pointer cannot be null here,
    // since require has already passed for this field.
    if (out.frameRate > kMaxFrameRate) {
        return m_values.fail(frameRate.path, frameRate.value->dump() + " is outside 0.." +
                                                 std::to_string(static_cast<int>(kMaxFrameRate)));
    }
    // At most 1000000, so the value fits an int. It has to be stored before the next two calls,
    // which take their frame limit from out.duration; with the initial 0 they would refuse frames
    // after 0.
    out.duration = static_cast<int>(frames);
    return readTracks(field(value, path, "tracks"), root, out) &&
           readAnimations(field(value, path, "animations"), out);
}

// ---- Tracks ----

bool LayoutTimelineReader::readTracks(const Field& f, const LayoutNodeDesc& root,
                                      LayoutTimeline& out) const {
    // A timeline may come without tracks; the list then stays empty.
    if (f.value == nullptr) {
        return true;
    }
    if (!m_values.expect(f.value->is_array(), *f.value, f.path, "an array")) {
        return false;
    }
    // Maps a node name to the path of its track, so that a second track for the same node can be
    // refused with a pointer to the first. Otherwise findTrack, which returns the first match,
    // would hide the second.
    std::map<std::string, std::string> pathByNode;
    for (size_t i = 0; i < f.value->size(); ++i) {
        const std::string trackPath = indexPath(f.path, i);
        LayoutTrack track;
        // readTrack has to run first, because it fills in the track.node that checkTarget looks
        // for.
        if (!readTrack((*f.value)[i], trackPath, out.duration, track) ||
            !checkTarget(root, joinPath(trackPath, "node"), track.node)) {
            return false;
        }
        const auto taken = pathByNode.emplace(track.node, trackPath);
        if (!taken.second) {
            return m_values.fail(joinPath(trackPath, "node"), inQuotes(track.node) +
                                                                  " already has a track at " +
                                                                  taken.first->second);
        }
        // The map keeps its own copy of the node name, so moving the track and its key lists away
        // does not disturb later comparisons.
        out.tracks.push_back(std::move(track));
    }
    return true;
}

// A track drives exactly one node, so its name must be in the tree once.
bool LayoutTimelineReader::checkTarget(const LayoutNodeDesc& root, const std::string& path,
                                       const std::string& name) const {
    // Counts over the whole tree, root included. Reading the nodes only keeps names apart among
    // siblings, so two panels may each hold an "icon"; that gives 2 here, and a track for "icon"
    // is refused.
    const int count = countNamed(root, name);
    if (count == 0) {
        return m_values.fail(path, "no node is named " + inQuotes(name));
    }
    if (count > 1) {
        return m_values.fail(path, "more than one node is named " + inQuotes(name) +
                                       ", so the track's node is ambiguous");
    }
    return true;
}

// Adds the node itself to the counts of its subtrees. A root "menu" with a child "a" that has a
// child "a" gives 0 + (1 + 1) = 2 for "a". It walks the whole tree once for each track checked,
// with a recursion as deep as the tree.
int LayoutTimelineReader::countNamed(const LayoutNodeDesc& node, const std::string& name) {
    int count = node.name == name ? 1 : 0;
    for (const LayoutNodeDesc& child : node.children) {
        count += countNamed(child, name);
    }
    return count;
}

// Needs the final duration of the timeline, which it passes on as the limit for the keyframes.
bool LayoutTimelineReader::readTrack(const Json& value, const std::string& path, int duration,
                                     LayoutTrack& out) const {
    if (!m_values.expectObject(value, path) ||
        !m_values.checkFields(
            value, path, {"node", "position", "scale", "rotation", "opacity", "visible"}, {})) {
        return false;
    }
    const Field node = field(value, path, "node");
    if (!m_values.require(node) || !m_values.readString(node, false, out.node)) {
        return false;
    }
    // Asks only whether a key is there, so {"node": "a"} alone is refused. A key that is present
    // with an empty list passes here and fails in readKeys.
    const bool drivesSomething = value.contains("position") || value.contains("scale") ||
                                 value.contains("rotation") || value.contains("opacity") ||
                                 value.contains("visible");
    if (!drivesSomething) {
        return m_values.fail(path, "a track needs at least one of \"position\", \"scale\", "
                                   "\"rotation\", \"opacity\" and \"visible\"");
    }
    // The output list fixes the Key type, and the member function must match it. Rotation and
    // opacity share LayoutFloatKey but need different readers, since opacity accepts only whole
    // levels; swapping them would still compile.
    return readKeys(field(value, path, "position"), duration, out.position,
                    &LayoutTimelineReader::readVec2Key) &&
           readKeys(field(value, path, "scale"), duration, out.scale,
                    &LayoutTimelineReader::readVec2Key) &&
           readKeys(field(value, path, "rotation"), duration, out.rotation,
                    &LayoutTimelineReader::readRotationKey) &&
           readKeys(field(value, path, "opacity"), duration, out.opacity,
                    &LayoutTimelineReader::readOpacityKey) &&
           readKeys(field(value, path, "visible"), duration, out.visible,
                    &LayoutTimelineReader::readVisibleKey);
}

// ---- Keyframes ----

// A property's keyframes: a non-empty list, frames within the timeline and strictly
// increasing, so that every moment has one well-defined pair of keys around it.
template <typename Key>
bool LayoutTimelineReader::readKeys(const Field& f, int duration, std::vector<Key>& out,
                                    KeyValueReader<Key> readValues) const {
    // An absent property leaves its list empty, which in a LayoutTrack means that the timeline
    // does not touch it.
    if (f.value == nullptr) {
        return true;
    }
    if (!m_values.expect(f.value->is_array(), *f.value, f.path, "an array")) {
        return false;
    }
    // An empty list would look the same as an absent property once read, so it is refused instead
    // of being silently ignored.
    if (f.value->empty()) {
        return m_values.fail(f.path, "needs at least one keyframe");
    }
    for (size_t i = 0; i < f.value->size(); ++i) {
        const Json& keyValue = (*f.value)[i];
        const std::string keyPath = indexPath(f.path, i);
        if (!m_values.expectObject(keyValue, keyPath)) {
            return false;
        }
        const Field frame = field(keyValue, keyPath, "frame");
        int64_t frameNumber = 0;
        // Both ends count: with a duration of 60, frames 0 to 60 are accepted. The first key need
        // not be at frame 0.
        if (!m_values.require(frame) || !m_values.readInt(frame, 0, duration, frameNumber)) {
            return false;
        }
        Key key;
        key.frame = static_cast<int>(frameNumber);
        // Compares with the key stored last, so `out` must be empty when the method is called.
        // Frames 0, 10, 10 fail at the third key because 10 <= 10; the first key has nothing to be
        // compared with.
        if (!out.empty() && key.frame <= out.back().frame) {
            return m_values.fail(frame.path, "frame " + std::to_string(key.frame) +
                                                 " does not come after frame " +
                                                 std::to_string(out.back().frame));
        }
        // Calls the property's reader through a member pointer. The allowed keys differ by
        // property, so these readers check the fields themselves and must list "frame", even
        // though it has been read above.
        if (!(this->*readValues)(keyValue, keyPath, key)) {
            return false;
        }
        out.push_back(key);
    }
    return true;
}

// A keyframe must give both "x" and "y", for scale too: the single number that a node's "scale"
// may be is not accepted in a track. Without "ease" the key stays linear.
bool LayoutTimelineReader::readVec2Key(const Json& key, const std::string& keyPath,
                                       LayoutVec2Key& out) const {
    return m_values.checkFields(key, keyPath, {"frame", "x", "y", "ease"}, {}) &&
           readRequiredNumber(key, keyPath, "x", out.value.x) &&
           readRequiredNumber(key, keyPath, "y", out.value.y) &&
           readEase(field(key, keyPath, "ease"), out.ease);
}

// The value is any number that readNumber takes, with no range check here, so a track may turn
// through more than 360 degrees.
bool LayoutTimelineReader::readRotationKey(const Json& key, const std::string& keyPath,
                                           LayoutFloatKey& out) const {
    return m_values.checkFields(key, keyPath, {"frame", "value", "ease"}, {}) &&
           readRequiredNumber(key, keyPath, "value", out.value) &&
           readEase(field(key, keyPath, "ease"), out.ease);
}

// Opacity is a whole 0..255 level in the file even though the track eases it as a float.
bool LayoutTimelineReader::readOpacityKey(const Json& key, const std::string& keyPath,
                                          LayoutFloatKey& out) const {
    const Field level = field(key, keyPath, "value");
    int64_t opacity = 0;
    // The fields are checked before the value is judged, so an unknown key is reported ahead of a
    // missing or bad level. A level such as 300 is outside the range given to readInt.
    if (!m_values.checkFields(key, keyPath, {"frame", "value", "ease"}, {}) ||
        !m_values.require(level) || !m_values.readInt(level, 0, 255, opacity)) {
        return false;
    }
    // Whole numbers from 0 to 255 are exact in a float, so the conversion loses nothing.
    out.value = static_cast<float>(opacity);
    return readEase(field(key, keyPath, "ease"), out.ease);
}

// Visibility switches at its keyframes, so it takes no easing.
bool LayoutTimelineReader::readVisibleKey(const Json& key, const std::string& keyPath,
                                          LayoutBoolKey& out) const {
    // The lookup may come before the field check because it only fetches the field; require
    // decides later whether its absence is a fault. "ease" is not in the list of fields below.
    const Field shown = field(key, keyPath, "value");
    return m_values.checkFields(key, keyPath, {"frame", "value"}, {}) && m_values.require(shown) &&
           m_values.readBool(shown, out.value);
}

// Joins the presence check to the number reading, so that a missing coordinate or value is a fault
// and does not pass as the default 0.
bool LayoutTimelineReader::readRequiredNumber(const Json& object, const std::string& path,
                                              const char* key, float& out) const {
    const Field number = field(object, path, key);
    return m_values.require(number) && m_values.readNumber(number, out);
}

bool LayoutTimelineReader::readEase(const Field& f, LayoutEase& out) const {
    std::string name;
    // Without the field `out` keeps the value that the key was created with, which is eLinear for
    // both key types that have an easing.
    if (f.value == nullptr) {
        return true;
    }
    if (!m_values.readString(f, false, name)) {
        return false;
    }
    // The match is exact, including case: "sineIn" is found, "SineIn" goes on to the fault below.
    for (const EaseSpelling& spelling : kEases) {
        if (name == spelling.name) {
            out = spelling.ease;
            return true;
        }
    }
    return m_values.fail(f.path, "unknown easing " + inQuotes(name));
}

// ---- Ranges ----

bool LayoutTimelineReader::readAnimations(const Field& f, LayoutTimeline& out) const {
    // Ranges are optional, so a timeline may have tracks and no named animation.
    if (f.value == nullptr) {
        return true;
    }
    if (!m_values.expect(f.value->is_array(), *f.value, f.path, "an array")) {
        return false;
    }
    // Names must be unique because findAnimation returns the first match. Only names are compared:
    // two ranges may overlap or cover the same frames.
    std::map<std::string, std::string> pathByName;
    for (size_t i = 0; i < f.value->size(); ++i) {
        const std::string animationPath = indexPath(f.path, i);
        LayoutAnimation animation;
        if (!readAnimation((*f.value)[i], animationPath, out.duration, animation)) {
            return false;
        }
        // On a clash emplace keeps the older entry, whose path then completes the message.
        const auto taken = pathByName.emplace(animation.name, animationPath);
        if (!taken.second) {
            return m_values.fail(joinPath(animationPath, "name"), inQuotes(animation.name) +
                                                                      " already names " +
                                                                      taken.first->second);
        }
        out.animations.push_back(std::move(animation));
    }
    return true;
}

// Checks the two frames separately against the timeline and only then against each other, so a
// range that gets through lies wholly within 0..duration.
bool LayoutTimelineReader::readAnimation(const Json& value, const std::string& path, int duration,
                                         LayoutAnimation& out) const {
    if (!m_values.expectObject(value, path) ||
        !m_values.checkFields(value, path, {"name", "start", "end"}, {})) {
        return false;
    }
    const Field name = field(value, path, "name");
    const Field start = field(value, path, "start");
    const Field end = field(value, path, "end");
    int64_t startFrame = 0;
    int64_t endFrame = 0;
    if (!m_values.require(name) || !m_values.readString(name, false, out.name) ||
        !m_values.require(start) || !m_values.readInt(start, 0, duration, startFrame) ||
        !m_values.require(end) || !m_values.readInt(end, 0, duration, endFrame)) {
        return false;
    }
    // Equal frames are allowed: start 30 with end 30 is a range of a single frame, while start 30
    // with end 20 is refused. The fault is placed on "end".
    if (endFrame < startFrame) {
        return m_values.fail(end.path, "end " + std::to_string(endFrame) + " is before start " +
                                           std::to_string(startFrame));
    }
    // Both numbers are bounded by the duration, itself an int, so the narrowing keeps their
    // values.
    out.startFrame = static_cast<int>(startFrame);
    out.endFrame = static_cast<int>(endFrame);
    return true;
}

} // namespace engine::detail
