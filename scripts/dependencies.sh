# Sourced by the build and test scripts: installs what a fresh Debian 12
# machine lacks to build Corvalenta and run its tests.
corvalenta_packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source
    libexpat1-dev
    clang libclang-rt-14-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth
)

corvalenta_install_dependencies()
{
    local missing=()
    for package in "${corvalenta_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# Configures and builds the whole tree in build/, reusing compiled objects
# across clones through ccache.
corvalenta_build()
{
    local source_dir
    source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    export CCACHE_BASEDIR="$source_dir" CCACHE_NOHASHDIR=1

    cmake -S "$source_dir" -B "$source_dir/build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
    cmake --build "$source_dir/build" --parallel "$(nproc)"
}
