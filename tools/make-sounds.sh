#!/usr/bin/env bash
# Regenerates the game's sound effects and its music in res/Sounds/: installs the encoder
# libraries if they are missing, builds tools/soundgen and runs it. The report lists each file's
# length and levels as decoded again; the run fails when a sound is too long or clips, when the
# music's loop has a seam, or when the music is not at least 10 dB under the effects.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TOOLS_BUILD_DIR:-$root/build-tools}"
jobs="$(nproc 2>/dev/null || echo 2)"

source "$root/tools/tool-packages.sh"
install_missing_packages libmp3lame-dev libvorbis-dev libogg-dev libmpg123-dev

configure_tools_build "$root" "$build"
cmake --build "$build" -j "$jobs" --target fusecell_soundgen
"$build/tools/soundgen/fusecell_soundgen" "$root/res/Sounds"
