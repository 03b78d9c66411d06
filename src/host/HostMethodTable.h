// The static Java methods one service of the desktop host registered, so it can take back exactly
// those and nothing that someone else registered.
#pragma once

#include "engine/java/JavaBridge.h"

#include <string>
#include <tuple>
#include <vector>

namespace host {

class HostMethodTable {
public:
    explicit HostMethodTable(engine::JavaBridge& bridge) : m_bridge(bridge) {}
    ~HostMethodTable() { removeAll(); }
    HostMethodTable(const HostMethodTable&) = delete;
    HostMethodTable& operator=(const HostMethodTable&) = delete;

    // Registers the method on the bridge (replacing one of the same key) and remembers it. A
    // refused registration is logged by the bridge and not remembered.
    bool add(const std::string& classPath, const std::string& name, const std::string& signature,
             engine::JavaBridge::StaticMethod method);
    // Unregisters everything added here.
    void removeAll();
    std::size_t size() const { return m_keys.size(); }

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    engine::JavaBridge& m_bridge;
    std::vector<Key> m_keys;
};

} // namespace host
