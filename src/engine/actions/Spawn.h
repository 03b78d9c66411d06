// Runs actions at the same time on the same target; lasts as long as the longest.
#pragma once

#include "engine/actions/ActionInterval.h"

#include <vector>

namespace engine {

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    template <typename... Actions>
    static Spawn* create(FiniteTimeAction* first, Actions*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(std::vector<FiniteTimeAction*> actions);
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    ~Spawn() override;

private:
    std::vector<FiniteTimeAction*> m_actions;
    std::vector<bool> m_finished;
};

} // namespace engine
