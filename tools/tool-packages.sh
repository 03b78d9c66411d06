# Shared by the asset and measuring scripts (sourced, not run): installing missing Debian
# packages and configuring a build of the generators.

# install_missing_packages PACKAGE...: the project's own build packages first, then those
# given, each only when it is not installed yet.
install_missing_packages() {
    bash "$root/tools/install-deps.sh"
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    local sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "${0##*/}: not root and no sudo; as root, run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        sudo_cmd=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_tools_build ROOT BUILD_DIR: an optimised build with the generators and without
# the tests.
configure_tools_build() {
    cmake -S "$1" -B "$2" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DFUSECELL_BUILD_TOOLS=ON \
        -DFUSECELL_BUILD_TESTS=OFF
}
