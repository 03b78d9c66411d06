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
    // Whether the action can never be done (a repeat forever): the manager then skips asking
    // isDone after every step, and does not step it while its target is hidden in the tree,
    // since nothing it does could be seen and it would keep the frame loop awake for ever.
    bool isEndless() const { return m_endless; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // For wrappers that run an inner action on their own target.
    void setTarget(Node* target) { m_target = target; }
    // For actions whose isDone is false whatever happens.
    void setEndless() { m_endless = true; }

private:
    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
    bool m_endless = false;
};

} // namespace engine
