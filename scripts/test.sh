#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test. Before that it builds the Qt-free part of the tree with ThreadSanitizer and
# runs its tests, and runs the remoting's fuzz targets for a bounded time each.
# Any sanitizer report or fuzzer finding fails the run. MIVO_JOBS sets the number of build and test
# jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh

jobs=${MIVO_JOBS:-$(nproc)}
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/cmake/tsan.supp"

cmake -S . -B build/tsan -G Ninja -DMIVO_TSAN=ON
cmake --build build/tsan -j"$jobs"
ctest --test-dir build/tsan -j"$jobs" --output-on-failure --timeout 300

MIVO_FUZZ_BUILD=build/fuzz scripts/fuzz.sh

cmake -S . -B build/test -G Ninja -DMIVO_SANITIZE=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --output-on-failure --timeout 300
