// The rounds of a repeated sequence whose every child is a move by, a scale to or a fade to
// (bare or eased by a fixed curve), kept as one flat record: the repeat steps it itself, so a
// tick reads the repeat alone instead of the sequence, the easing and the driven action one
// after another. Timing, order and values are those of the objects it was built from.
#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Node;
class Sequence;

class FlatRounds {
public:
    // Takes the flat form of `sequence`; false, keeping nothing, when any child is anything
    // else (a call, a wait, a spawn, a nested sequence, an easing with parameters).
    bool build(const Sequence& sequence);
    bool isBuilt() const { return m_built; }
    // Back to the start of a round, as when the repeat starts on a target.
    void restart();
    // One tick of the repeat on `target`: the running round advanced by `dt`, and when it
    // ends the next ones with the time left over.
    // Inline: most ticks only carry the running segment on.
    void step(Node* target, float dt) {
        m_time += std::max(0.0f, dt);
        if (target != nullptr && m_currentStarted &&
            m_time + FiniteTimeAction::kTimeEpsilon < currentEnd()) {
            apply(*target, static_cast<float>((m_time - m_currentStart) / m_running.duration));
            return;
        }
        stepPastSegment(target);
    }

private:
    enum class Kind : uint8_t { eMove, eScale, eFade };
    // One child: what it changes, its curve (null: none) and the value it moves by or to.
    struct Segment {
        FiniteTimeAction::EaseFunction curve = nullptr;
        // Move: the delta; scale: the end scales; fade: the end opacity in x.
        Vec2 value;
        // The child's own float duration, widened where the sequence widens it.
        float duration = 0.0f;
        Kind kind = Kind::eMove;
    };

    // Where the running segment ends, worked out as the sequence works out its slot.
    double currentEnd() const { return m_currentStart + static_cast<double>(m_running.duration); }

    // The rest of a tick whose time, already added, reaches past the running segment (or
    // none is running yet): the next segments, and the next rounds when this one ends.
    void stepPastSegment(Node* target);
    // The sequence's step alone, without the rounds after it.
    void stepRound(Node* target, float dt);
    void advanceTo(Node& target, double time);
    // Makes the segment at m_current the running one, starting from the target's values.
    void startCurrent(Node& target);
    // Puts the target where the running segment is at progress t, with the arithmetic of the
    // move, scale and fade actions so that both land on the same values.
    void apply(Node& target, float t) {
        const float progress = m_running.curve != nullptr ? m_running.curve(t) : t;
        switch (m_running.kind) {
        case Kind::eMove:
            // A path's rule: whatever else moved the node shifts the rest of the path.
            m_shift += target.getPosition() - m_lastPlaced;
            m_lastPlaced = (m_start + m_running.value * progress) + m_shift;
            target.setPosition(m_lastPlaced);
            break;
        case Kind::eScale:
            target.setScale(m_start.x * (1.0f - progress) + m_running.value.x * progress,
                            m_start.y * (1.0f - progress) + m_running.value.y * progress);
            break;
        case Kind::eFade: {
            const float value = m_start.x * (1.0f - progress) + m_running.value.x * progress;
            // Rounded, and kept in range when an overshooting curve drives the fade.
            target.setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
            break;
        }
        }
    }
    void startNextRounds(Node* target);

    // What a tick reads comes first, within 72 bytes so that with the repeat's base fields it
    // fills two cache lines: the clock, the running segment's start, the segment and its values.
    double m_time = 0.0;
    double m_currentStart = 0.0;
    Segment m_running;
    // The values the running segment started from: a move's start position, the last place it
    // put the node and how far others moved it since (a path's shift); a scale's start scales
    // in m_start; a fade's start opacity in m_start.x.
    Vec2 m_start;
    Vec2 m_lastPlaced;
    Vec2 m_shift;
    bool m_built = false;
    bool m_currentStarted = false;
    // Read only when a segment ends.
    bool m_roundDone = false;
    std::size_t m_current = 0;
    double m_roundDuration = 0.0;
    std::vector<Segment> m_segments;
};

} // namespace engine
