#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite in three
# stages, each in a build tree of its own:
#   checks     the plug-in, the standalone program, every test and the
#              benchmarks, optimised and with JUCE's assertions and leak
#              detector on (build-checks/);
#   address    the in-process tests and the saved-state fuzzer under
#              AddressSanitizer and UndefinedBehaviorSanitizer (build-address/);
#   thread     the tests of everything that runs on more than one thread under
#              ThreadSanitizer (build-thread/).
# Name stages as arguments to run only those; the default is all three.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/dependencies.sh

stages=("$@")
[ ${#stages[@]} -eq 0 ] && stages=(checks address thread)

corvalenta_install_packages "${corvalenta_packages[@]}" "${corvalenta_test_packages[@]}"

common=(-DCORVALENTA_BUILD_TESTS=ON -DCORVALENTA_BUILD_TOOLS=OFF -DCORVALENTA_JUCE_CHECKS=ON
        -DCMAKE_BUILD_TYPE=RelWithDebInfo)
# Optimised lightly, so that a cold run of all stages stays short: the checks
# build at -O1, the sanitizer builds at -O0 with line numbers for their reports.
checks=("${common[@]}" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1
        -DCORVALENTA_BUILD_BENCHMARKS=ON -DCORVALENTA_SANITIZERS= -DCORVALENTA_BUILD_FUZZER=OFF)
sanitized=("${common[@]}" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only"
           "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only"
           -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCORVALENTA_BUILD_BENCHMARKS=OFF)

# A stage that finds no tests fails: an empty run proves nothing.
run_tests()
{
    ctest --test-dir "build-$1" --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600 "${@:2}"
}

for stage in "${stages[@]}"; do
    started=$SECONDS
    case "$stage" in
        checks)
            corvalenta_build checks "${checks[@]}"
            run_tests checks
            ;;
        address)
            corvalenta_build address "${sanitized[@]}" -DCORVALENTA_SANITIZERS=address,undefined -DCORVALENTA_BUILD_FUZZER=ON
            run_tests address
            ;;
        thread)
            corvalenta_build thread "${sanitized[@]}" -DCORVALENTA_SANITIZERS=thread -DCORVALENTA_BUILD_FUZZER=OFF
            run_tests thread
            ;;
        *)
            echo "Unknown stage '$stage' (stages: checks, address, thread)" >&2
            exit 2
            ;;
    esac
    echo "Stage $stage took $((SECONDS - started)) s"
done
