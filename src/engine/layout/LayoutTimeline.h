// The plain description of a layout file's animation timeline: keyframe tracks per node and
// the named frame ranges that a screen plays, as LayoutDocument reads them.
#pragma once

#include "engine/base/Vec2.h"

#include <string>
#include <vector>

namespace engine {

// The curve from one keyframe to the next; the same families as the engine's easing actions.
enum class LayoutEase {
    eLinear,
    eSineIn,
    eSineOut,
    eSineInOut,
    eExponentialIn,
    eExponentialOut,
    eExponentialInOut,
    eBackIn,
    eBackOut,
    eBackInOut,
    eBounceIn,
    eBounceOut,
    eBounceInOut,
    eElasticIn,
    eElasticOut,
    eElasticInOut,
    eQuarticIn,
    eQuarticOut,
    eQuarticInOut,
};

// A keyframe of a position or scale track. `ease` shapes the way to the next keyframe.
struct LayoutVec2Key {
    int frame = 0;
    Vec2 value;
    LayoutEase ease = LayoutEase::eLinear;
};

// A keyframe of a rotation (degrees, clockwise) or opacity (0..255) track.
struct LayoutFloatKey {
    int frame = 0;
    float value = 0.0f;
    LayoutEase ease = LayoutEase::eLinear;
};

// A keyframe of a visibility track: the value holds until the next keyframe (no easing).
struct LayoutBoolKey {
    int frame = 0;
    bool value = true;
};

// Everything the timeline changes on one node. Each list is sorted by strictly increasing
// frame; an empty list leaves that property alone.
struct LayoutTrack {
    std::string node;
    std::vector<LayoutVec2Key> position;
    std::vector<LayoutVec2Key> scale;
    std::vector<LayoutFloatKey> rotation;
    std::vector<LayoutFloatKey> opacity;
    std::vector<LayoutBoolKey> visible;
};

// A named stretch of the timeline, played once or in a loop. startFrame <= endFrame.
struct LayoutAnimation {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

struct LayoutTimeline {
    float frameRate = 60.0f; // frames per second
    int duration = 0;        // frames; keyframes and ranges lie within 0..duration
    std::vector<LayoutTrack> tracks;
    std::vector<LayoutAnimation> animations;

    // Frame f of the timeline is f / frameRate seconds after frame 0.
    float frameToSeconds(int frame) const { return static_cast<float>(frame) / frameRate; }

    // The range of that name, or null.
    const LayoutAnimation* findAnimation(const std::string& name) const {
        for (const LayoutAnimation& animation : animations) {
            if (animation.name == name) {
                return &animation;
            }
        }
        return nullptr;
    }

    // The track of the node of that name, or null when the timeline leaves it alone.
    const LayoutTrack* findTrack(const std::string& nodeName) const {
        for (const LayoutTrack& track : tracks) {
            if (track.node == nodeName) {
                return &track;
            }
        }
        return nullptr;
    }
};

} // namespace engine
