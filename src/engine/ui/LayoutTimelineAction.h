// Plays a layout file's animation timeline on the node tree built from that file: run it on the
// tree's root, then pick a frame range to play once or in a loop. It never ends by itself; it
// holds the last pose of a range played once until it is stopped or given another range.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutTimeline.h"

#include <string>
#include <vector>

namespace engine {

class LayoutDocument;
class Node;

class LayoutTimelineAction : public Action {
public:
    // Public for createObject; build through the create functions.
    LayoutTimelineAction();
    // A copy of the timeline; nothing plays until a range is chosen.
    static LayoutTimelineAction* create(const LayoutTimeline& timeline);
    // Null, with a log line, when the document has no timeline.
    static LayoutTimelineAction* create(const LayoutDocument& document);
    // Reads the layout file through the search paths. Null, with a log line, when the file
    // cannot be read or has no timeline.
    static LayoutTimelineAction* createWithFile(const std::string& file);
    bool init(const LayoutTimeline& timeline);

    LayoutTimelineAction* clone() const override;
    // Finds the tracks' nodes in the target's tree (depth-first from the target, by name; a
    // name that is not found is skipped) and shows the chosen range's first frame, if any.
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float /*t*/) override {}
    bool isDone() const override { return false; }
    // Holding a pose (nothing chosen yet, paused, or a range played once to its end) it changes
    // nothing until told to play again, so it needs no frame.
    double secondsOfStillness() const override;

    // Shows `startFrame` at once (or when the action starts) and plays to `endFrame` at the
    // timeline's frame rate; looping jumps back to `startFrame` whenever `endFrame` is reached.
    // False, with a log line and nothing changed, unless 0 <= start <= end <= duration.
    bool gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // The same for the named range of the timeline.
    bool play(const std::string& animationName, bool loop);
    // Shows one frame and stops playing there.
    bool gotoFrameAndPause(int frame);

    bool isPlaying() const { return m_playing; }
    bool isLooping() const { return m_loop; }
    int getStartFrame() const { return m_startFrame; }
    int getEndFrame() const { return m_endFrame; }
    // The frame shown now; fractional between whole frames.
    double getCurrentFrame() const { return m_frame; }
    const LayoutTimeline& getTimeline() const { return m_timeline; }

private:
    struct BoundTrack {
        const LayoutTrack* track = nullptr;
        RefPtr<Node> node;
    };

    bool isValidRange(int startFrame, int endFrame) const;
    void bindTracks(Node* root);
    // Puts every tracked property of every bound node into its pose at `frame`.
    void applyFrame(double frame);

    LayoutTimeline m_timeline;
    std::vector<BoundTrack> m_bound;
    int m_startFrame = 0;
    int m_endFrame = 0;
    bool m_loop = false;
    bool m_playing = false;
    // Set once a range or a frame was chosen, so that a later start shows it.
    bool m_hasPose = false;
    double m_frame = 0.0;
};

} // namespace engine
