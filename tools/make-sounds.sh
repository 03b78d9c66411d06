#!/usr/bin/env bash
# Regenerates the game's sound effects in res/Sounds/: installs the encoder libraries if they
# are missing, builds tools/soundgen and runs it. The report lists each file's length and peak
# level as decoded again; the run fails when a sound is too long or clips.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TOOLS_BUILD_DIR:-$root/build-tools}"
jobs="$(nproc 2>/dev/null || echo 2)"

source "$root/tools/tool-packages.sh"
install_missing_packages libmp3lame-dev libvorbis-dev libogg-dev libmpg123-dev

configure_tools_build "$root" "$build"
cmake --build "$build" -j "$jobs" --target fusecell_soundgen
"$build/tools/soundgen/fusecell_soundgen" "$root/res/Sounds"
