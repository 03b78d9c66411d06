#!/usr/bin/env bash
# Regenerates the particle emitters and their textures in res/Particle/: installs cairo's
# development files if missing, builds tools/particlegen and runs it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TOOLS_BUILD_DIR:-$root/build-tools}"
jobs="$(nproc 2>/dev/null || echo 2)"

source "$root/tools/tool-packages.sh"
install_missing_packages libcairo2-dev

configure_tools_build "$root" "$build"
cmake --build "$build" -j "$jobs" --target fusecell_particlegen
"$build/tools/particlegen/fusecell_particlegen" "$root/res/Particle"
