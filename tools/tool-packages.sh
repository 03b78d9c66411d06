# Shared by the asset and measuring scripts (sourced, not run): installing missing Debian
# packages and configuring a build of the generators.

# install_missing_packages PACKAGE...: the project's own build packages first, then those
# given, each only when it is not installed yet.
install_missing_packages() {
    bash "$root/tools/install-deps.sh" "$@"
}

# configure_tools_build ROOT BUILD_DIR: an optimised build with the generators and without
# the tests.
configure_tools_build() {
    cmake -S "$1" -B "$2" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DFUSECELL_BUILD_TOOLS=ON \
        -DFUSECELL_BUILD_TESTS=OFF
}
