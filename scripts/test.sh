#!/usr/bin/env bash
# Installs what is missing and runs every check, in stages:
#   tsan       the Qt-free libraries, programs and tests with ThreadSanitizer (build/tsan), run
#   fuzz       the remoting's fuzz targets, side by side for a bounded time (scripts/fuzz.sh)
#   sanitizer  everything with AddressSanitizer and UndefinedBehaviorSanitizer (build/test)
#   tests      every test of that tree, the end-to-end tests among them
#   optimised  everything as the program ships, optimised (build/release), with CMake's default
#              generator (Unix Makefiles), so that a plain `cmake -S . -B build` keeps building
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
    printf '  %-30s %5ds\n' "${stage_names[$i]}" "${stage_seconds[$i]}"
    total=$((total + stage_seconds[i]))
  done
  printf '  %-30s %5ds\n' "total" "$total"
  exit "$status"
}
trap report EXIT

# build_with <generator> <folder> <cmake options>...: configures and builds a tree with warnings as
# errors. A tree configured earlier with another generator is made afresh (CMake refuses to switch).
build_with() {
  local generator="$1" folder="$2"
  shift 2
  if [ -f "$folder/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_GENERATOR:INTERNAL=$generator" "$folder/CMakeCache.txt"; then
    rm -rf "$folder"
  fi
  cmake -S . -B "$folder" -G "$generator" -DMIVO_WERROR=ON "$@"
  cmake --build "$folder" -j"$jobs"
}
# build <folder> <cmake options>...: the same with Ninja.
build() {
  build_with Ninja "$@"
}
# run_tests <folder> <ctest options>...
run_tests() {
  local folder="$1"
  shift
  ctest --test-dir "$folder" -j"$jobs" --output-on-failure --timeout 300 "$@"
}

begin "set-up"
scripts/setup-deps.sh
end

begin "tsan"
build build/tsan -DMIVO_TSAN=ON
run_tests build/tsan
end

begin "fuzz"
MIVO_FUZZ_BUILD=build/fuzz scripts/fuzz.sh
end

begin "sanitizer build"
build build/test -DMIVO_SANITIZE=ON
end

begin "tests"
run_tests build/test
end

begin "optimised build"
build_with "Unix Makefiles" build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
end

begin "optimised fast tests"
run_tests build/release -LE e2e
end
