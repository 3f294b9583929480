#!/usr/bin/env bash
# Builds the remoting's libFuzzer targets with clang (ASan + UBSan) and runs each for a bounded time.
#   MIVO_FUZZ_SECONDS  seconds per target (default 20)
#   MIVO_FUZZ_BUILD    build folder (default build-fuzz)
#   MIVO_JOBS          build jobs (default 8)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${MIVO_FUZZ_SECONDS:-20}"
build="${MIVO_FUZZ_BUILD:-build-fuzz}"
targets=(fuzz_frame_reader fuzz_client_decode fuzz_server_decode fuzz_task_decode fuzz_backup_decode)

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMIVO_FUZZ=ON -DMIVO_SANITIZE=ON -DMIVO_TESTS=OFF > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
cmake --build "$build" -j"${MIVO_JOBS:-8}" --target "${targets[@]}"

for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target for ${seconds}s"
  "$build/platform/remoting/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus"
done
