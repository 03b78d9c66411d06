// Runs an interval action with its time reshaped by an easing curve: the wrapper lasts as long
// as the inner action and hands it ease(t) instead of t. The curves map 0 to 0 and 1 to 1, so
// the inner action starts and ends exactly where it would alone.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // Retains `inner`; false for a null action.
    bool init(ActionInterval* inner);

    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionEase() = default;
    ~ActionEase() override;

    // The eased progress for the plain progress t in 0..1.
    virtual float ease(float t) const = 0;
    // A fresh copy of the inner action, for the subclasses' clone().
    ActionInterval* cloneInner() const { return m_inner->clone(); }

private:
    ActionInterval* m_inner = nullptr;
};

} // namespace engine
