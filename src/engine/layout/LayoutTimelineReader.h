// Reads the animation timeline of a layout file: frame rate and duration, the keyframe tracks
// of the nodes it drives, and the named frame ranges, into a LayoutTimeline.
#pragma once

#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutNodeDesc.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/layout/LayoutValueReader.h"

#include <string>
#include <vector>

namespace engine::detail {

class LayoutTimelineReader {
public:
    // Faults are reported through `values`, which must outlive the reader.
    explicit LayoutTimelineReader(const LayoutValueReader& values) : m_values(values) {}

    // `root` is the document's node tree, already read: each track must name one of its nodes.
    bool readTimeline(const Json& value, const std::string& path, const LayoutNodeDesc& root,
                      LayoutTimeline& out) const;

    // The file spelling of an easing ("sineInOut").
    static const char* easeName(LayoutEase ease);

private:
    // Reads what a keyframe holds besides its frame.
    template <typename Key>
    using KeyValueReader = bool (LayoutTimelineReader::*)(const Json& key,
                                                          const std::string& keyPath,
                                                          Key& out) const;

    bool readTracks(const Field& f, const LayoutNodeDesc& root, LayoutTimeline& out) const;
    bool checkTarget(const LayoutNodeDesc& root, const std::string& path,
                     const std::string& name) const;
    static int countNamed(const LayoutNodeDesc& node, const std::string& name);
    bool readTrack(const Json& value, const std::string& path, int duration,
                   LayoutTrack& out) const;

    template <typename Key>
    bool readKeys(const Field& f, int duration, std::vector<Key>& out,
                  KeyValueReader<Key> readValues) const;
    bool readVec2Key(const Json& key, const std::string& keyPath, LayoutVec2Key& out) const;
    bool readRotationKey(const Json& key, const std::string& keyPath, LayoutFloatKey& out) const;
    bool readOpacityKey(const Json& key, const std::string& keyPath, LayoutFloatKey& out) const;
    bool readVisibleKey(const Json& key, const std::string& keyPath, LayoutBoolKey& out) const;
    bool readRequiredNumber(const Json& object, const std::string& path, const char* key,
                            float& out) const;
    bool readEase(const Field& f, LayoutEase& out) const;

    bool readAnimations(const Field& f, LayoutTimeline& out) const;
    bool readAnimation(const Json& value, const std::string& path, int duration,
                       LayoutAnimation& out) const;

    const LayoutValueReader& m_values;
};

} // namespace engine::detail
