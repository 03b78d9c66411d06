#!/usr/bin/env bash
# Checks the end-of-game answer against the brute force on many random boards (Release build,
# no sanitizers, in its own build folder) and prints the number of disagreements.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-gameover"
boards="${1:-100000}"
if ! [[ "$boards" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [number of boards]" >&2
    exit 2
fi

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DFUSECELL_SANITIZE=OFF \
    -DFUSECELL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j 4 --target fusecell_game_tests

start=$(date +%s)
status=0
FUSECELL_GAMEOVER_BOARDS="$boards" "$build/tests/fusecell_game_tests" \
    --gtest_filter='GameOverSearchTest.*' >"$build/game-over-search.log" 2>&1 || status=$?
grep -E "game over search|first disagreement|^  |^queue|^bonus|FAILED|OK \]" \
    "$build/game-over-search.log" || true
echo "took $(($(date +%s) - start)) s"
exit "$status"
