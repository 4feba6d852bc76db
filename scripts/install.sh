#!/usr/bin/env bash
# Installs the build dependencies, builds Corvalenta as a plain Release build
# (no tests, no checks) and installs the VST3 plug-in into ~/.vst3 and the
# standalone program into ~/.local/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh

corvalenta_install_packages "${corvalenta_packages[@]}"
corvalenta_build release -DCMAKE_BUILD_TYPE=Release \
    -DCORVALENTA_BUILD_TESTS=OFF -DCORVALENTA_BUILD_BENCHMARKS=OFF -DCORVALENTA_BUILD_TOOLS=OFF \
    -DCORVALENTA_JUCE_CHECKS=OFF -DCORVALENTA_SANITIZERS=

artefacts=build-release/Corvalenta_artefacts/Release
mkdir -p "$HOME/.vst3" "$HOME/.local/bin"
rm -rf "$HOME/.vst3/Corvalenta.vst3"
cp -r "$artefacts/VST3/Corvalenta.vst3" "$HOME/.vst3/"
install -m 755 "$artefacts/Standalone/Corvalenta" "$HOME/.local/bin/Corvalenta"

echo "Installed $HOME/.vst3/Corvalenta.vst3 and $HOME/.local/bin/Corvalenta"
