// Asking LeakSanitizer for its report before the child's _exit.
#include "sim/ChildLeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define FUSECELL_HAS_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUSECELL_HAS_LEAK_CHECK 1
#endif
#endif

#ifdef FUSECELL_HAS_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

bool ChildLeakCheck::passes() {
#ifdef FUSECELL_HAS_LEAK_CHECK
    // Honours ASAN_OPTIONS=detect_leaks=0 (it then finds nothing).
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}
