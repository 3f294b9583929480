#!/usr/bin/env bash
# Installs what is missing and runs every check, in stages:
#   tsan       the Qt-free libraries, programs and tests with ThreadSanitizer (build/tsan), run
#   fuzz       the remoting's fuzz targets, side by side for a bounded time (scripts/fuzz.sh)
#   sanitizer  everything with AddressSanitizer and UndefinedBehaviorSanitizer (build/test)
#   tests      every test of that tree, the end-to-end tests among them
#   optimised  everything as the program ships, optimised (build/release)
#   fast tests the unit tests of the optimised tree (not the end-to-end ones)
# Every build treats warnings as errors; any sanitizer report or fuzzer finding fails the run. The
# time of each stage is printed at the end, also when a stage fails. MIVO_JOBS sets the number of
# build and test jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${MIVO_JOBS:-$(nproc)}
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/cmake/tsan.supp"
export MIVO_WERROR=ON

stage_names=()
stage_seconds=()
stage_started=0
current_stage=""

begin() {
  current_stage="$1"
  stage_started=$(date +%s)
  echo "== $1"
}
end() {
  stage_names+=("$current_stage")
  stage_seconds+=($(($(date +%s) - stage_started)))
  current_stage=""
}
report() {
  local status=$?
  if [ -n "$current_stage" ]; then
    stage_names+=("$current_stage (failed)")
    stage_seconds+=($(($(date +%s) - stage_started)))
  fi
  echo "== stage times"
  local total=0 i
  for i in "${!stage_names[@]}"; do
    printf '  %-22s %5ds\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    total=$((total + stage_seconds[i]))
  done
  printf '  %-22s %5ds\n' "total" "$total"
  exit "$status"
}
trap report EXIT

begin "set-up"
scripts/setup-deps.sh
end

begin "tsan"
cmake -S . -B build/tsan -G Ninja -DMIVO_TSAN=ON -DMIVO_WERROR=ON
cmake --build build/tsan -j"$jobs"
ctest --test-dir build/tsan -j"$jobs" --output-on-failure --timeout 300
end

begin "fuzz"
MIVO_FUZZ_BUILD=build/fuzz scripts/fuzz.sh
end

begin "sanitizer build"
cmake -S . -B build/test -G Ninja -DMIVO_SANITIZE=ON -DMIVO_WERROR=ON
cmake --build build/test -j"$jobs"
end

begin "tests"
ctest --test-dir build/test -j"$jobs" --output-on-failure --timeout 300
end

begin "optimised build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_WERROR=ON
cmake --build build/release -j"$jobs"
end

begin "optimised fast tests"
ctest --test-dir build/release -j"$jobs" --output-on-failure --timeout 300 -LE e2e
end
