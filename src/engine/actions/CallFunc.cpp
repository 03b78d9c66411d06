// Function call action.
#include "engine/actions/CallFunc.h"

#include "engine/base/CreateObject.h"

#include <utility>

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createObject<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

void CallFunc::update(float /*t*/) {
    // A copy, since the call may release this action (the node it runs on removed).
    if (m_function) {
        auto function = m_function;
        function();
    }
}

} // namespace engine
