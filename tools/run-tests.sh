#!/usr/bin/env bash
# Installs what is missing, builds FuseCell with AddressSanitizer and UBSan, and runs every test.
# Prints how long each phase took at the end, one line each.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TEST_BUILD_DIR:-$root/build-tests}"
jobs="$(nproc 2>/dev/null || echo 2)"

# phase NAME: what follows, up to the next phase, is timed under NAME.
phase_names=()
phase_seconds=()
phase_started=$SECONDS
phase() {
    if [ ${#phase_names[@]} -gt 0 ]; then
        phase_seconds+=($((SECONDS - phase_started)))
    fi
    phase_started=$SECONDS
    phase_names+=("$1")
}
print_phase_times() {
    local status=$?
    phase_seconds+=($((SECONDS - phase_started)))
    local i
    for i in "${!phase_names[@]}"; do
        printf 'run-tests: %-12s %4d s\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
    done
    printf 'run-tests: %-12s %4d s on %d cores%s\n' "total" "$SECONDS" "$jobs" \
        "$([ "$status" -eq 0 ] || echo ", FAILED")"
}
trap print_phase_times EXIT

# Everything in one apt run: the project's packages, clang and libFuzzer for the fuzz smoke, and
# lld, which links the sanitizer programs several times faster than the default linker.
phase install
bash "$root/tools/install-deps.sh" clang libclang-rt-14-dev lld
linker=()
if command -v ld.lld >/dev/null; then
    linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi

phase "test build"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DFUSECELL_SANITIZE=ON \
    -DFUSECELL_WERROR=ON \
    -DFUSECELL_BUILD_TESTS=ON \
    -DFUSECELL_OPTIMIZE_CODE=ON \
    "${linker[@]}"
cmake --build "$build" -j "$jobs"

# Every loader of outside data gets a few seconds of fuzzing on its corpus, and every input
# that once crashed one is replayed; as many fuzzers run at once as there are cores.
phase fuzz
FUSECELL_FUZZ_JOBS="$jobs" bash "$root/tools/run-fuzz.sh" 3

# The soak: whole bot games under the sanitizers, a process each, with a fixed seed; 40 games a
# core and at least 200, so 2 cores play 200 and 15 cores 600.
phase soak
soak_games=$((jobs * 40 > 200 ? jobs * 40 : 200))
FUSECELL_TEST_BUILD_DIR="$build" bash "$root/tools/run-soak.sh" "$soak_games"

# The kill test: 100 runs of bot games killed with SIGKILL at random moments, each kill followed
# by a check that no file is torn and that the next start resumes the saved game.
phase "kill test"
FUSECELL_TEST_BUILD_DIR="$build" bash "$root/tools/run-kill-test.sh" 100

phase ctest
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
