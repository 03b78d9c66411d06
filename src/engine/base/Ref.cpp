// Reference counting: the count never goes below zero and the last release deletes.
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::shared().addObject(this);
    return this;
}

} // namespace engine
