#!/usr/bin/env bash
# Builds a tree without sanitizers (build/bench, or MIVO_BENCH_BUILD; MIVO_JOBS build jobs, default
# every processor) and runs the benchmarks, which print their figures and judge nothing:
#
#   scripts/bench.sh                      both benchmarks with their default options
#   scripts/bench.sh remoting [OPTION...]  the remoting against a raw Unix socket
#   scripts/bench.sh startup [OPTION...]   start-up and idle CPU of the installed program against a
#                                         minimal Qt Quick program, in the staging namespaces
#                                         (scripts/stage.sh) with the stand-in service and Xvfb
#
# The options are those of the benchmark (see the head of platform/service/bench/remoting_bench.cpp
# and gui/bench/startup_bench_main.cpp). Figures taken while the machine is busy spread widely: every
# ratio is the median of interleaved pairs, and the range of the pairs is printed beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
[ $# -eq 0 ] || shift
case $what in
  remoting | startup) ;;
  all) [ $# -eq 0 ] || { echo "usage: scripts/bench.sh [remoting|startup [OPTION...]]" >&2; exit 2; } ;;
  *) echo "usage: scripts/bench.sh [remoting|startup [OPTION...]]" >&2; exit 2 ;;
esac

scripts/setup-deps.sh
build=${MIVO_BENCH_BUILD:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_TESTS=OFF >/dev/null
cmake --build "$build" -j"${MIVO_JOBS:-$(nproc)}"
build=$(cd "$build" && pwd)

if [ "$what" != startup ]; then
  "$build/platform/service/mivo_remoting_bench" "$@"
fi
if [ "$what" != remoting ]; then
  scripts/stage.sh "$build" -- "$build/gui/bench/mivo_startup_bench" "$@"
fi
