// The base of everything a node can run over time: a target, a tag and a step per tick.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh, not yet started copy (sequences and repeats clone what they are given).
    virtual Action* clone() const = 0;
    // Called by the action manager when the action starts running on `target`.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is forgotten.
    virtual void stop();
    // Advances by `dt` seconds of the tick.
    virtual void step(float dt) = 0;
    // Applies the normalised progress t in 0..1 (easing wrappers pass eased values).
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;

    Node* getTarget() const { return m_target; }
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    // Seconds from the last step in which further steps change nothing that can be seen and
    // call nothing (a wait): the frame loop need not tick before they are over. 0: the next
    // step may change something.
    virtual double secondsOfStillness() const { return 0.0; }
    // The least time between the frames this action asks the frame loop for (0: every frame).
    // A slow decorative motion may ask for fewer; it still steps with each tick's real time.
    void setFrameInterval(float seconds) { m_frameInterval = seconds > 0.0f ? seconds : 0.0f; }
    float getFrameInterval() const { return m_frameInterval; }
    // How long after its last step this action next needs a frame.
    double secondsUntilNextFrame() const {
        const double still = secondsOfStillness();
        return still > m_frameInterval ? still : m_frameInterval;
    }
    // Whether the action can never be done (a repeat forever): the manager then skips asking
    // isDone after every step, and does not step it while its target is hidden in the tree,
    // since nothing it does could be seen and it would keep the frame loop awake for ever.
    bool isEndless() const { return m_endless; }
    void setTag(int tag) { m_tag = tag; }
    // The inner action the next step goes on to (a repeat's round, a sequence's running
    // child), or null: a hint by which the action manager asks the cache for that object a
    // few targets ahead. Always an action this one keeps alive.
    const Action* getStepHint() const { return m_stepHint; }

protected:
    Action() = default;
    // For wrappers that run an inner action on their own target.
    void setTarget(Node* target) { m_target = target; }
    // For actions whose isDone is false whatever happens.
    void setEndless() { m_endless = true; }
    void setStepHint(const Action* inner) { m_stepHint = inner; }

private:
    Node* m_target = nullptr;
    const Action* m_stepHint = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
    float m_frameInterval = 0.0f;
    bool m_endless = false;
};

} // namespace engine
