#!/usr/bin/env bash
# The soak: whole bot games through the real game under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, each game in a process of its own, with a fixed
# seed. Exits non-zero when any game crashed, reported undefined behaviour or leaked (its log is
# kept under OUT/<part>/logs/).
#
#   tools/run-soak.sh [GAMES]    (default 10000; the test command plays 40 a core, at least 200)
#
# The games are split over four parts, so the soak covers both strategies, both piece
# generators and the rewarded videos ready, slow and offline. FUSECELL_SOAK_SEED changes the seed
# (default 20261224), FUSECELL_SOAK_OUT the results folder (default build-tests/soak),
# FUSECELL_TEST_BUILD_DIR the sanitizer build (default build-tests, configured and built when the
# simulator is missing).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TEST_BUILD_DIR:-$root/build-tests}"
games="${1:-10000}"
seed="${FUSECELL_SOAK_SEED:-20261224}"
out="${FUSECELL_SOAK_OUT:-$build/soak}"
# Games at once: the cores this process may use (nproc follows taskset; the simulator's own
# default counts every core of the machine).
jobs="$(nproc 2>/dev/null || echo 2)"

if ! [[ "$games" =~ ^[0-9]+$ ]] || [ "$games" -lt 4 ]; then
    echo "run-soak: GAMES must be a whole number of at least 4, not '$games'" >&2
    exit 2
fi

if [ ! -x "$build/fusecell-sim" ]; then
    bash "$root/tools/install-deps.sh"
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Debug \
        -DFUSECELL_SANITIZE=ON \
        -DFUSECELL_WERROR=ON \
        -DFUSECELL_BUILD_TESTS=ON \
        -DFUSECELL_OPTIMIZE_CODE=ON
    cmake --build "$build" -j "$jobs" --target fusecell-sim
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# name strategy generator ads
parts=(
    "greedy-lomir-ready greedy lomir ready"
    "random-varek-ready random varek ready"
    "greedy-varek-offline greedy varek offline"
    "random-lomir-slow random lomir slow"
)
share=$((games / ${#parts[@]}))
rest=$((games - share * ${#parts[@]}))
failed=0
started=$(date +%s)
for index in "${!parts[@]}"; do
    read -r name strategy generator ads <<<"${parts[$index]}"
    count=$share
    if [ "$index" -eq 0 ]; then
        count=$((share + rest))
    fi
    echo "run-soak: $count $strategy games, $generator pieces, videos $ads"
    if ! "$build/fusecell-sim" --games "$count" --jobs "$jobs" --strategy "$strategy" \
        --generator "$generator" --ads "$ads" --seed "$seed" --out "$out/$name"; then
        echo "run-soak: $name had failed games; their logs are in $out/$name/logs/" >&2
        failed=1
    fi
done
echo "run-soak: $games games in $(($(date +%s) - started)) s, $([ "$failed" -eq 0 ] && echo "no sanitizer reports" || echo "FAILED")"
exit "$failed"
