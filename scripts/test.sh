#!/usr/bin/env bash
# Installs what is missing, builds everything (plug-in, standalone program,
# tests, benchmarks) and runs the whole test suite through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh

corvalenta_install_dependencies
corvalenta_build -DCORVALENTA_ASSERTIONS=ON
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300
