#!/usr/bin/env bash
# Builds the libFuzzer targets, replays every saved crash input, then fuzzes each target for
# SECONDS (default 60) on its seed corpus. Exits non-zero on any crash; new crash inputs are
# kept in fuzz/regressions/<target>/.
#
#   tools/run-fuzz.sh [SECONDS] [TARGET...]      (all targets when none are named)
#
# FUSECELL_FUZZ_BUILD_DIR picks the build folder (default build-fuzz), FUSECELL_FUZZ_JOBS how
# many build jobs and fuzzers run at once (default 4).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_FUZZ_BUILD_DIR:-$root/build-fuzz}"
jobs="${FUSECELL_FUZZ_JOBS:-4}"
seconds="${1:-60}"
shift || true

if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "run-fuzz: SECONDS must be a positive whole number, not '$seconds'" >&2
    exit 2
fi

all_targets=(FuzzSaveFile FuzzSettingsStore FuzzPropertyList FuzzSpriteAtlas FuzzBitmapFont
             FuzzParticleConfig FuzzImageInfo FuzzLayoutDocument FuzzLocalLeaderboard
             FuzzGameStatistics FuzzServiceConfig FuzzScript FuzzReplay FuzzBalanceFile)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${all_targets[@]}")
fi
for target in "${targets[@]}"; do
    if [[ ! " ${all_targets[*]} " =~ " $target " ]]; then
        echo "run-fuzz: unknown target '$target' (known: ${all_targets[*]})" >&2
        exit 2
    fi
done

# The project's own dependencies and the fuzzer runtime, which the test build does not need, in
# one quiet install; lld links the instrumented targets faster than the default linker.
bash "$root/tools/install-deps.sh" clang libclang-rt-14-dev lld
linker=()
if command -v ld.lld >/dev/null; then
    linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
fi

# -O1 with line tables only: the sanitizers' usual optimisation, and the stacks of a crash still
# name file and line, for a good deal less compile time than -O2 with full debug information.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DFUSECELL_BUILD_FUZZ=ON \
    -DFUSECELL_BUILD_TESTS=OFF \
    "${linker[@]}"
cmake --build "$build" --target fusecell_fuzzers -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
logs="$build/fuzz-logs"
mkdir -p "$logs"

# Every input that once crashed a target must now pass it.
failed=0
for target in "${targets[@]}"; do
    regressions="$root/fuzz/regressions/$target"
    [ -d "$regressions" ] || continue
    mapfile -t inputs < <(find "$regressions" -type f | sort)
    [ ${#inputs[@]} -gt 0 ] || continue
    if ! "$build/fuzz/$target" -runs=1 "${inputs[@]}" >"$logs/$target.replay.log" 2>&1; then
        echo "run-fuzz: $target fails on a saved regression input; see $logs/$target.replay.log"
        tail -n 30 "$logs/$target.replay.log"
        failed=1
    else
        echo "run-fuzz: $target passes its ${#inputs[@]} regression input(s)"
    fi
done

# One fuzzer per target, `jobs` at a time. New corpus entries go to the build folder, so the
# committed seeds stay as they are; crash inputs go straight to fuzz/regressions/<target>/.
run_one() {
    local target="$1"
    local work="$build/fuzz-corpus/$target"
    local regressions="$root/fuzz/regressions/$target"
    mkdir -p "$work" "$regressions"
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$regressions/" \
        "$work" "$root/fuzz/corpus/$target" >"$logs/$target.log" 2>&1; then
        echo "run-fuzz: $target ok ($(grep -ho 'stat::number_of_executed_units: [0-9]*' \
            "$logs/$target.log" | grep -o '[0-9]*$') runs in ${seconds}s)"
    else
        echo "run-fuzz: $target FAILED; input kept in fuzz/regressions/$target/, log $logs/$target.log"
        grep -m 5 -E 'ERROR|SUMMARY|runtime error' "$logs/$target.log" || true
        return 1
    fi
}

pids=()
names=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_one "$target" &
    pids+=("$!")
    names+=("$target")
done
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
done

# Keep an empty folder out of git's way when a target found nothing.
find "$root/fuzz/regressions" -mindepth 1 -type d -empty -delete 2>/dev/null || true

exit "$failed"
