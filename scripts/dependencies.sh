# Sourced by the build and test scripts: installs what a fresh Debian 12
# machine lacks to build Corvalenta and run its tests, and builds one tree.
corvalenta_packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source libexpat1-dev
)
corvalenta_test_packages=(
    libgtest-dev libbenchmark-dev
    xvfb xauth
    ardour
    clang libclang-rt-14-dev llvm
)

# Installs the packages named, those missing only.
corvalenta_install_packages()
{
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

corvalenta_source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Configures and builds one build tree, build-<name>/, from the options given.
# Every option that tells the trees apart is passed each time, so nothing a
# tree's cache kept from an earlier run decides what it builds. Compiled
# objects are reused across trees and clones through ccache.
corvalenta_build()
{
    local name="$1"
    shift
    # The test programs use precompiled headers, which ccache caches only with
    # this sloppiness.
    export CCACHE_BASEDIR="$corvalenta_source_dir" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros

    cmake -S "$corvalenta_source_dir" -B "$corvalenta_source_dir/build-$name" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    cmake --build "$corvalenta_source_dir/build-$name" --parallel "$(nproc)"
}
