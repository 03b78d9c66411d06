#!/usr/bin/env bash
# Installs what is missing, builds FuseCell with AddressSanitizer and UBSan, and runs every test.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TEST_BUILD_DIR:-$root/build-tests}"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DFUSECELL_SANITIZE=ON \
    -DFUSECELL_WERROR=ON \
    -DFUSECELL_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"

# Every loader of outside data gets a few seconds of fuzzing on its corpus, and every input
# that once crashed one is replayed (clang and libFuzzer are installed when missing).
bash "$root/tools/run-fuzz.sh" 3

# The soak: 200 whole bot games under the sanitizers, a process each, with a fixed seed.
FUSECELL_TEST_BUILD_DIR="$build" bash "$root/tools/run-soak.sh" 200

# The kill test: 100 runs of bot games killed with SIGKILL at random moments, each kill followed
# by a check that no file is torn and that the next start resumes the saved game.
FUSECELL_TEST_BUILD_DIR="$build" bash "$root/tools/run-kill-test.sh" 100

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
