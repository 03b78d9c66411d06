// Intrusive reference counting shared by every engine object that the scene graph owns.
#pragma once

#include <cassert>
#include <cstddef>
#include <new>

namespace engine {

// An object starts with one reference owned by whoever created it. create() functions hand
// that reference to the autorelease pool, so a fresh object lives until the end of the tick
// unless something (a parent node, a running action, a RefPtr) retains it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Inline: every action step and scene change counts references, often several times.
    void retain() {
        assert(m_referenceCount > 0 && "retain of a deleted object");
        ++m_referenceCount;
    }
    // Deletes the object when the last reference goes.
    void release() {
        assert(m_referenceCount > 0 && "release of a deleted object");
        if (--m_referenceCount == 0) {
            delete this;
        }
    }
    // Gives the caller's reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();

    unsigned int getReferenceCount() const { return m_referenceCount; }

    // Every engine object lives in the engine's slabs (see SlabAllocator), in the order it
    // was made; a virtual destructor hands each delete its object's own size and alignment.
    static void* operator new(std::size_t bytes);
    static void* operator new(std::size_t bytes, std::align_val_t alignment);
    static void operator delete(void* object, std::size_t bytes);
    static void operator delete(void* object, std::size_t bytes, std::align_val_t alignment);

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned int m_referenceCount = 1;
};

} // namespace engine
