// Calls a function once, when the action is reached.
#pragma once

#include "engine/actions/ActionInstant.h"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    CallFunc* clone() const override { return create(m_function); }
    void update(float t) override;

private:
    std::function<void()> m_function;
};

} // namespace engine
