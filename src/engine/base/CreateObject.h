// Two-phase construction shared by every create(): allocate, init, autorelease or give null.
#pragma once

#include <utility>

namespace engine {

// `T::init(args...)` decides whether the object is usable; a failed init deletes it and
// gives null, a good one is handed to the autorelease pool.
template <typename T, typename... Args>
T* createObject(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine
