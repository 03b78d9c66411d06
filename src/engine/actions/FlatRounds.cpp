// Flat rounds: the sequence's cursor and the repeat's carried-over time over plain records.
#include "engine/actions/FlatRounds.h"

#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = FiniteTimeAction::kTimeEpsilon;

} // namespace

bool FlatRounds::build(const Sequence& sequence) {
    std::vector<Segment> segments;
    for (FiniteTimeAction* child : sequence.getActions()) {
        Segment segment;
        FiniteTimeAction* driven = child->getEasedInner(segment.curve);
        if (driven == nullptr) {
            driven = child;
            segment.curve = nullptr;
        }
        segment.duration = child->getDuration();
        // Fade in and fade out are fades that only choose their end, so they qualify too.
        if (const auto* move = dynamic_cast<const MoveBy*>(driven)) {
            segment.kind = Kind::eMove;
            segment.value = move->getDelta();
        } else if (const auto* scale = dynamic_cast<const ScaleTo*>(driven)) {
            segment.kind = Kind::eScale;
            segment.value = Vec2(scale->getEndScaleX(), scale->getEndScaleY());
        } else if (const auto* fade = dynamic_cast<const FadeTo*>(driven)) {
            segment.kind = Kind::eFade;
            segment.value = Vec2(static_cast<float>(fade->getTargetOpacity()), 0.0f);
        } else {
            return false;
        }
        segments.push_back(segment);
    }
    if (segments.empty()) {
        return false;
    }
    m_segments = std::move(segments);
    m_built = true;
    m_roundDuration = sequence.getDuration();
    restart();
    return true;
}

void FlatRounds::restart() {
    m_time = 0.0;
    m_currentStart = 0.0;
    m_current = 0;
    m_currentStarted = false;
    m_roundDone = false;
}

void FlatRounds::stepPastSegment(Node* target) {
    if (target == nullptr) {
        return;
    }
    advanceTo(*target, m_time);
    if (m_roundDone) {
        startNextRounds(target);
    }
}

void FlatRounds::stepRound(Node* target, float dt) {
    m_time += std::max(0.0f, dt);
    if (target == nullptr) {
        return;
    }
    if (m_currentStarted && m_time + kTimeEpsilon < currentEnd()) {
        apply(*target, static_cast<float>((m_time - m_currentStart) / m_running.duration));
        return;
    }
    advanceTo(*target, m_time);
}

void FlatRounds::advanceTo(Node& target, double time) {
    while (m_current < m_segments.size()) {
        if (!m_currentStarted) {
            startCurrent(target);
        }
        const double end = currentEnd();
        if (time + kTimeEpsilon < end) {
            apply(target, static_cast<float>((time - m_currentStart) / m_running.duration));
            return;
        }
        apply(target, 1.0f);
        m_currentStarted = false;
        m_currentStart = end;
        ++m_current;
    }
    m_roundDone = true;
}

void FlatRounds::startCurrent(Node& target) {
    m_running = m_segments[m_current];
    switch (m_running.kind) {
    case Kind::eMove:
        m_start = target.getPosition();
        m_lastPlaced = m_start;
        m_shift = Vec2();
        break;
    case Kind::eScale:
        m_start = Vec2(target.getScaleX(), target.getScaleY());
        break;
    case Kind::eFade:
        m_start = Vec2(static_cast<float>(target.getOpacity()), 0.0f);
        break;
    }
    m_currentStarted = true;
}

void FlatRounds::startNextRounds(Node* target) {
    // As the repeat does for its inner action: a round shorter than the tick may end several
    // times in one step; a zero-length round ends once per tick so the loop cannot spin.
    int rounds = 0;
    while (m_roundDone && target != nullptr && rounds++ < 1000) {
        const double leftover = m_time - m_roundDuration;
        restart();
        if (m_roundDuration <= kTimeEpsilon || leftover <= 0.0) {
            break;
        }
        stepRound(target, static_cast<float>(leftover));
    }
}

} // namespace engine
