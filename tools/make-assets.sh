#!/usr/bin/env bash
# Regenerates the sprite sheets (res/*.plist with their PNGs), the bitmap fonts (res/Font/) and
# the flare picture (res/GamePlay/flare.png): installs the generator's libraries and font if they
# are missing, builds tools/assetgen and runs it, which also refreshes the frame list in
# docs/assets.md. Every run writes the same bytes. Extra arguments go to the generator, e.g.
# `--contact-sheet /tmp/assets.png` to write pictures of every frame for looking at the art.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${FUSECELL_TOOLS_BUILD_DIR:-$root/build-tools}"
jobs="$(nproc 2>/dev/null || echo 2)"

source "$root/tools/tool-packages.sh"
# DejaVu Sans Bold comes with fonts-dejavu-core, its condensed face with fonts-dejavu-extra.
install_missing_packages pkg-config libcairo2-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra

configure_tools_build "$root" "$build"
cmake --build "$build" -j "$jobs" --target fusecell_assetgen
"$build/tools/assetgen/fusecell_assetgen" --res "$root/res" --docs "$root/docs/assets.md" \
    --font-dir /usr/share/fonts/truetype/dejavu "$@"
