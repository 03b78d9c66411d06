// A hint to the cache: start loading an object that a loop over many nodes reads soon, so the
// load overlaps the work on the nodes before it instead of stalling when it comes.
#pragma once

namespace engine {

// The first `lines` cache lines of the object at `address`; null is fine (nothing is loaded).
inline void prefetchObject(const void* address, int lines = 2) {
#if defined(__GNUC__) || defined(__clang__)
    const auto* bytes = static_cast<const char*>(address);
    if (bytes == nullptr) {
        return;
    }
    constexpr int kLineBytes = 64;
    for (int line = 0; line < lines; ++line) {
        __builtin_prefetch(bytes + line * kLineBytes);
    }
#else
    (void)address;
    (void)lines;
#endif
}

} // namespace engine
