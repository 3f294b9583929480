#!/usr/bin/env bash
# Runs mivo-gui against the stand-in protection service, in private namespaces in which the
# product's fixed paths are a freshly staged install (scripts/stage.sh):
#
#   scripts/run.sh [--keep-running]
#
# Installs what is missing, builds build/run (no sanitizers), starts the stand-in service and the
# program on the user's display (DISPLAY, or WAYLAND_DISPLAY) or else under Xvfb, takes a screenshot
# of the screen after MIVO_RUN_SECONDS (default 5) seconds, prints where it is, and stops
# everything. With --keep-running the program is left running on the user's display until it is
# quit (from the tray, or Ctrl-C); meanwhile scripts/ctl.sh drives the stand-in service from another
# terminal. --keep-running without a display of the user's is refused. The service starts with the demo world (platform/service/worlds/demo.json): scan and
# update tasks with statistics, stored objects, component states and application information.
# MIVO_RUN_BUILD names another build folder; MIVO_JOBS the number of build jobs (default: every
# processor). The exit code is the program's, or non-zero when something failed.
set -euo pipefail

# Inside the namespaces: the display, the program and the screenshot.
if [ "${1:-}" = --inside ]; then
  seconds=$2 keep_running=$3
  out=$MIVO_STAGE/out
  xvfb_pid=""
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec 3>"$out/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
      [ -s "$out/display" ] && break
      sleep 0.1
    done
    [ -s "$out/display" ] || { cat "$out/xvfb.log" >&2; echo "run: Xvfb did not start" >&2; exit 1; }
    DISPLAY=":$(cat "$out/display")"
    export DISPLAY
    keep_running=0
  elif [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-wayland}
  fi

  /opt/orvane/mivo/libexec/mivo-gui &
  gui_pid=$!
  [ "$keep_running" != 1 ] || echo "run: drive the stand-in service from another terminal with scripts/ctl.sh COMMAND" >&2
  sleep "$seconds"
  if ! kill -0 "$gui_pid" 2>/dev/null; then
    rc=0
    wait "$gui_pid" || rc=$?
    echo "run: mivo-gui ended early with $rc" >&2
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid"
    exit "$rc"
  fi
  if [ -n "${DISPLAY:-}" ]; then
    import -window root "$out/screenshot.png" || echo "run: the screenshot failed" >&2
  else
    echo "run: no screenshot on a Wayland-only display" >&2
  fi
  [ "$keep_running" = 1 ] || kill -TERM "$gui_pid"
  rc=0
  wait "$gui_pid" || rc=$?
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid"
  exit "$rc"
fi

keep_running=0
case ${1:-} in
  --keep-running) keep_running=1 ;;
  "") ;;
  *) echo "usage: scripts/run.sh [--keep-running]" >&2; exit 2 ;;
esac
# A window left running under an Xvfb of our own could be neither seen nor quit.
if [ "$keep_running" = 1 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: --keep-running needs your display (DISPLAY or WAYLAND_DISPLAY), and neither is set;" \
    "without it the program runs under Xvfb for MIVO_RUN_SECONDS and leaves a screenshot" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup-deps.sh
build=${MIVO_RUN_BUILD:-build/run}
cmake -S . -B "$build" -G Ninja -DMIVO_TESTS=OFF >/dev/null
cmake --build "$build" -j"${MIVO_JOBS:-$(nproc)}"
build=$(cd "$build" && pwd)

stage_options=(--work "$build/stage" --world "$build/platform/service/worlds/demo.json")
[ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] || stage_options+=(--host-display)
# Ctrl-C is for the program, which ends cleanly on SIGINT; the scripts around it wait for it.
trap '' INT
rc=0
scripts/stage.sh "${stage_options[@]}" "$build" -- \
  "$root/scripts/run.sh" --inside "${MIVO_RUN_SECONDS:-5}" "$keep_running" || rc=$?

if [ "$rc" -eq 125 ] || [ "$rc" -eq 77 ]; then
  echo "run: the program was not started (see above)" >&2
  exit "$rc"
fi
shot="$build/stage/tmp/stage/out/screenshot.png"
if [ -f "$shot" ]; then
  cp "$shot" "$build/screenshot.png"
  echo "run: screenshot $build/screenshot.png"
fi
echo "run: traces in $build/stage/var-log-orvane, the service's journal in $build/stage/tmp/stage"
echo "run: mivo-gui ended with $rc"
exit "$rc"
