// Timeline playback: the frame clock of a range, and the keyframe interpolation that turns a
// frame into the pose of every tracked node.
#include "engine/ui/LayoutTimelineAction.h"

#include "engine/actions/Easing.h"
#include "engine/base/CreateObject.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/scene/Node.h"
#include "engine/services/Log.h"
#include "engine/ui/LayoutLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Frames closer than this to a whole frame count as that frame, so that float ticks (60 of
// 1/60 s) land exactly on keyframes and range ends.
constexpr double kFrameEpsilon = 1e-4;

// The switch has no default; a value outside the enumerators reaches the last return and acts as
// linear.
float applyEase(LayoutEase ease, float t) {
    switch (ease) {
    case LayoutEase::eLinear:
        return t;
    case LayoutEase::eSineIn:
        return Easing::sineIn(t);
    case LayoutEase::eSineOut:
        return Easing::sineOut(t);
    case LayoutEase::eSineInOut:
        return Easing::sineInOut(t);
    case LayoutEase::eExponentialIn:
        return Easing::exponentialIn(t);
    case LayoutEase::eExponentialOut:
        return Easing::exponentialOut(t);
    case LayoutEase::eExponentialInOut:
        return Easing::exponentialInOut(t);
    case LayoutEase::eBackIn:
        return Easing::backIn(t);
    case LayoutEase::eBackOut:
        return Easing::backOut(t);
    case LayoutEase::eBackInOut:
        return Easing::backInOut(t);
    case LayoutEase::eBounceIn:
        return Easing::bounceIn(t);
    case LayoutEase::eBounceOut:
        return Easing::bounceOut(t);
    case LayoutEase::eBounceInOut:
        return Easing::bounceInOut(t);
    case LayoutEase::eElasticIn:
        return Easing::elasticIn(t);
    case LayoutEase::eElasticOut:
        return Easing::elasticOut(t);
    case LayoutEase::eElasticInOut:
        return Easing::elasticInOut(t);
    case LayoutEase::eQuarticIn:
        return Easing::quarticIn(t);
    case LayoutEase::eQuarticOut:
        return Easing::quarticOut(t);
    case LayoutEase::eQuarticInOut:
        return Easing::quarticInOut(t);
    }
    return t;
}

// With the tolerance of 1e-4, 29.99995 becomes 30 while 29.9 stays as it is.
double snapToWholeFrame(double frame) {
    const double whole = std::round(frame);
    return std::fabs(frame - whole) < kFrameEpsilon ? whole : frame;
}

// The index of the last keyframe at or before `frame`, or -1 when the first one is later.
template <typename Key>
int lastKeyAtOrBefore(const std::vector<Key>& keys, double frame) {
    // The scan stops at the first later keyframe, so the keys must be in ascending frame order. Of
    // several keys on one frame the last is found.
    int found = -1;
    for (std::size_t i = 0; i < keys.size() && keys[i].frame <= frame; ++i) {
        found = static_cast<int>(i);
    }
    return found;
}

// The eased value between the keyframes around `frame`; the first or last value outside them.
template <typename Key, typename Value>
Value interpolate(const std::vector<Key>& keys, double frame) {
    // The keys must not be empty, since front() is read for a frame before the first one;
    // applyFrame tests each list before calling.
    const int index = lastKeyAtOrBefore(keys, frame);
    if (index < 0) {
        return keys.front().value;
    }
    const auto i = static_cast<std::size_t>(index);
    if (i + 1 == keys.size()) {
        return keys[i].value;
    }
    const Key& from = keys[i];
    const Key& to = keys[i + 1];
    // The key at i is the last at or before the frame, so the next one is strictly later and the
    // divisor is above zero. Between keys at 10 and 20, frame 15 gives 0.5.
    const auto progress = static_cast<float>((frame - from.frame) / (to.frame - from.frame));
    // The ease is taken from the keyframe being left; the one on the key ahead applies to the
    // stretch after it.
    const float eased = applyEase(from.ease, progress);
    return from.value + (to.value - from.value) * eased;
}

uint8_t toOpacity(float value) {
    // Back and elastic eases overshoot, so a value can leave 0 to 255. Without the clamp the cast
    // would wrap, turning 260 into 4.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

LayoutTimelineAction::LayoutTimelineAction() = default;

LayoutTimelineAction* LayoutTimelineAction::create(const LayoutTimeline& timeline) {
    return createObject<LayoutTimelineAction>(timeline);
}

LayoutTimelineAction* LayoutTimelineAction::create(const LayoutDocument& document) {
    const LayoutTimeline* timeline = document.getTimeline();
    if (timeline == nullptr) {
        Log::print("%s: the layout has no timeline", document.getSourceName().c_str());
        return nullptr;
    }
    return create(*timeline);
}

LayoutTimelineAction* LayoutTimelineAction::createWithFile(const std::string& file) {
    // The document is freed on return; the action lives on because init copies the timeline.
    const std::unique_ptr<LayoutDocument> document = LayoutDocument::loadFile(file);
    return document ? create(*document) : nullptr;
}

bool LayoutTimelineAction::init(const LayoutTimeline& timeline) {
    m_timeline = timeline;
    // It never ends by itself, so it waits with the rest while its tree is hidden.
    setEndless();
    return true;
}

LayoutTimelineAction* LayoutTimelineAction::clone() const {
    // Only the timeline is carried over: the clone starts with no range, no pose and no bound
    // nodes.
    return create(m_timeline);
}

void LayoutTimelineAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Binding comes first because applyFrame walks the bound tracks. A range picked before the
    // start reached no node then, so its pose is shown here; with none picked the tree keeps its
    // own look.
    bindTracks(target);
    if (m_hasPose) {
        applyFrame(m_frame);
    }
}

void LayoutTimelineAction::stop() {
    // The range stays chosen: run again, the action goes on from the frame it showed.
    m_bound.clear();
    Action::stop();
}

void LayoutTimelineAction::bindTracks(Node* root) {
    // Starting again must not leave nodes of an earlier target in the list.
    m_bound.clear();
    for (const LayoutTrack& track : m_timeline.tracks) {
        if (Node* node = LayoutLoader::findNodeByName(root, track.node)) {
            // The track pointer leads into m_timeline.tracks, so that vector must not change while
            // tracks are bound.
            m_bound.push_back({&track, node});
        }
    }
}

bool LayoutTimelineAction::isValidRange(int startFrame, int endFrame) const {
    // Both ends are inclusive and may be equal; gotoFrameAndPause relies on such a one-frame
    // range.
    return 0 <= startFrame && startFrame <= endFrame && endFrame <= m_timeline.duration;
}

bool LayoutTimelineAction::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    // Tested before any member is written, so a refused range leaves the current playback running.
    if (!isValidRange(startFrame, endFrame)) {
        Log::print("LayoutTimelineAction: frames %d to %d are not a range of 0..%d", startFrame,
                   endFrame, m_timeline.duration);
        return false;
    }
    m_startFrame = startFrame;
    m_endFrame = endFrame;
    m_loop = loop;
    m_playing = true;
    m_hasPose = true;
    m_frame = startFrame;
    // Before the action has started no track is bound and this changes no node; m_frame keeps the
    // choice for startWithTarget.
    applyFrame(m_frame);
    return true;
}

bool LayoutTimelineAction::play(const std::string& animationName, bool loop) {
    const LayoutAnimation* animation = m_timeline.findAnimation(animationName);
    if (animation == nullptr) {
        Log::print("LayoutTimelineAction: no animation named \"%s\"", animationName.c_str());
        return false;
    }
    // A named range passes the same check, so one that reaches past the timeline's duration is
    // refused too.
    return gotoFrameAndPlay(animation->startFrame, animation->endFrame, loop);
}

bool LayoutTimelineAction::gotoFrameAndPause(int frame) {
    if (!gotoFrameAndPlay(frame, frame, false)) {
        return false;
    }
    // Cleared after the call, which sets it. The frame is now both start and end of the range, and
    // step leaves it alone.
    m_playing = false;
    return true;
}

double LayoutTimelineAction::secondsOfStillness() const {
    return m_playing ? 0.0 : std::numeric_limits<double>::infinity();
}

void LayoutTimelineAction::step(float dt) {
    // Without a target no time is counted, so a range chosen early still begins at its first
    // frame.
    if (!m_playing || getTarget() == nullptr) {
        return;
    }
    // Seconds times frame rate gives frames: 0.5 s at 60 moves on by 30. A negative dt counts as
    // zero, so playback never runs backwards.
    m_frame = snapToWholeFrame(m_frame + static_cast<double>(std::max(0.0f, dt)) *
                                             static_cast<double>(m_timeline.frameRate));
    const double start = m_startFrame;
    const double end = m_endFrame;
    const double length = end - start;
    if (m_frame + kFrameEpsilon >= end) {
        // A range of one frame has length zero, for which fmod would give NaN, so it takes the
        // other branch even when looping.
        if (m_loop && length > 0.0) {
            // Frame `end` and the next round's `start` are the same instant.
            double offset = std::fmod(m_frame - start, length);
            // The remainder keeps the time beyond the end: in a loop from 10 to 40, frame 43 gives
            // offset 3 and shows 13. A remainder within the tolerance of either edge counts as the
            // start, so rounding cannot leave the pose just short of the end.
            if (offset < kFrameEpsilon || offset > length - kFrameEpsilon) {
                offset = 0.0;
            }
            m_frame = start + offset;
        } else {
            m_frame = end;
            // A range played once stops here and holds its end pose; a looping one-frame range
            // goes on counting as playing.
            m_playing = m_loop;
        }
    }
    applyFrame(m_frame);
}

void LayoutTimelineAction::applyFrame(double frame) {
    for (const BoundTrack& bound : m_bound) {
        const LayoutTrack& track = *bound.track;
        Node& node = *bound.node;
        // A property without keyframes is left as the node has it, so other code may set it while
        // the timeline plays.
        if (!track.position.empty()) {
            node.setPosition(interpolate<LayoutVec2Key, Vec2>(track.position, frame));
        }
        if (!track.scale.empty()) {
            const Vec2 scale = interpolate<LayoutVec2Key, Vec2>(track.scale, frame);
            node.setScale(scale.x, scale.y);
        }
        if (!track.rotation.empty()) {
            node.setRotation(interpolate<LayoutFloatKey, float>(track.rotation, frame));
        }
        if (!track.opacity.empty()) {
            node.setOpacity(toOpacity(interpolate<LayoutFloatKey, float>(track.opacity, frame)));
        }
        if (!track.visible.empty()) {
            // Visibility switches at its keyframes instead of blending. Before the first key the
            // index is -1, raised to 0 so that the first key's value holds there, as with the
            // interpolated properties.
            const int index = lastKeyAtOrBefore(track.visible, frame);
            node.setVisible(track.visible[static_cast<std::size_t>(std::max(index, 0))].value);
        }
    }
}

} // namespace engine
