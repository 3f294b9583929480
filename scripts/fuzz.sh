#!/usr/bin/env bash
# Builds the remoting's libFuzzer targets with clang (ASan + UBSan) and runs them side by side, each
# for a bounded time. A target that finds something (or fails to run) fails the script; its whole
# output is shown, the others' final statistics.
#   MIVO_FUZZ_SECONDS  seconds per target (default 20)
#   MIVO_FUZZ_BUILD    build folder (default build-fuzz)
#   MIVO_JOBS          build jobs (default 8)
#   MIVO_WERROR        ON: warnings are errors (the test command sets it)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${MIVO_FUZZ_SECONDS:-20}"
build="${MIVO_FUZZ_BUILD:-build-fuzz}"
targets=(fuzz_frame_reader fuzz_client_decode fuzz_server_decode fuzz_task_decode fuzz_backup_decode)

mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMIVO_FUZZ=ON -DMIVO_SANITIZE=ON -DMIVO_TESTS=OFF -DMIVO_WERROR="${MIVO_WERROR:-OFF}" \
  > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"
  exit 1
}
cmake --build "$build" -j"${MIVO_JOBS:-8}" --target "${targets[@]}"

echo "== ${targets[*]} for ${seconds}s each, side by side"
pids=()
# An interrupted run takes its fuzzers with it.
trap 'kill "${pids[@]}" 2>/dev/null; exit 130' INT TERM
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  "$build/platform/remoting/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" > "$build/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "== $target: passed"
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$build/$target.log" | sed 's/^/   /' || true
  else
    failed=1
    echo "== $target: FAILED (artifacts in $build/fuzz-artifacts/$target/)"
    cat "$build/$target.log"
  fi
done
exit "$failed"
