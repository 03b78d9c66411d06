// Autorelease pool: a list of references to give back at the end of the tick.
#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool& AutoreleasePool::shared() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    if (object != nullptr) {
        m_objects.push_back(object);
    }
}

void AutoreleasePool::drain() {
    while (!m_objects.empty()) {
        std::vector<Ref*> draining;
        draining.swap(m_objects);
        for (Ref* object : draining) {
            object->release();
        }
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
