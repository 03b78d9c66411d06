#!/usr/bin/env bash
# Installs the Debian packages FuseCell builds and tests with, only those that are missing.
#
#   tools/install-deps.sh [PACKAGE...]     (more packages to install along with them)
#
# One apt-get update and one quiet install without recommended packages; apt's output goes to a
# log that is shown only when the install fails.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    nlohmann-json3-dev libtinyxml2-dev libcairo2-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo_cmd=(sudo)
fi
echo "Installing missing packages: ${missing[*]}"
log="$(mktemp "${TMPDIR:-/tmp}/fusecell-apt.XXXXXX.log")"
apt_quiet=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Dpkg::Use-Pty=0)
if ! { "${sudo_cmd[@]}" "${apt_quiet[@]}" update &&
       "${sudo_cmd[@]}" "${apt_quiet[@]}" install -y --no-install-recommends "${missing[@]}"; } \
    >"$log" 2>&1; then
    echo "install-deps: apt-get failed:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
rm -f "$log"
