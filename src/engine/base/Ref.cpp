// Reference counting: the count never goes below zero and the last release deletes.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/SlabAllocator.h"

#include <new>

// Under AddressSanitizer every object comes from the ordinary heap instead, so that a use
// after the last release, an overrun or a leak of an engine object is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define FUSECELL_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUSECELL_OBJECTS_ON_HEAP 1
#endif
#endif

namespace engine {

namespace {

void* allocateObject(std::size_t bytes, std::size_t alignment) {
#ifdef FUSECELL_OBJECTS_ON_HEAP
    return ::operator new(bytes, std::align_val_t(alignment));
#else
    void* object = SlabAllocator::shared().allocate(bytes, alignment);
    if (object == nullptr) {
        throw std::bad_alloc();
    }
    return object;
#endif
}

void deallocateObject(void* object, std::size_t bytes, std::size_t alignment) {
#ifdef FUSECELL_OBJECTS_ON_HEAP
    // The unsized form: clang declares the sized one only with -fsized-deallocation.
    (void)bytes;
    ::operator delete(object, std::align_val_t(alignment));
#else
    SlabAllocator::shared().deallocate(object, bytes, alignment);
#endif
}

} // namespace

Ref::~Ref() = default;

void* Ref::operator new(std::size_t bytes) {
    return allocateObject(bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void* Ref::operator new(std::size_t bytes, std::align_val_t alignment) {
    return allocateObject(bytes, static_cast<std::size_t>(alignment));
}

void Ref::operator delete(void* object, std::size_t bytes) {
    deallocateObject(object, bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}

void Ref::operator delete(void* object, std::size_t bytes, std::align_val_t alignment) {
    deallocateObject(object, bytes, static_cast<std::size_t>(alignment));
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().addObject(this);
    return this;
}

} // namespace engine
