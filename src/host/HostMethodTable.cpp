// The static Java methods one service of the desktop host registered.
#include "host/HostMethodTable.h"

#include <utility>

namespace host {

bool HostMethodTable::add(const std::string& classPath, const std::string& name,
                          const std::string& signature, engine::JavaBridge::StaticMethod method) {
    if (!m_bridge.registerStaticMethod(classPath, name, signature, std::move(method))) {
        return false;
    }
    m_keys.emplace_back(classPath, name, signature);
    return true;
}

void HostMethodTable::removeAll() {
    for (const auto& [classPath, name, signature] : m_keys) {
        m_bridge.unregisterStaticMethod(classPath, name, signature);
    }
    m_keys.clear();
}

} // namespace host
