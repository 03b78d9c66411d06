#!/usr/bin/env bash
# Installs what is missing, builds FuseCell and starts the game; arguments go to the program
# (try --help). Without a display the program runs headless and writes a screenshot. The build
# folder also holds the simulator and the art preview, which share the game's libraries.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_GAME_BUILD_DIR:-$root/build-game}"
jobs="$(nproc 2>/dev/null || echo 2)"

bash "$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DFUSECELL_BUILD_TESTS=OFF
cmake --build "$build" -j "$jobs" --target fusecell fusecell-sim fusecell-preview

exec "$build/fusecell" --resources "$root" "$@"
