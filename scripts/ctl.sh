#!/usr/bin/env bash
# Drives the stand-in protection service of a running scripts/run.sh from outside its namespaces:
#
#   scripts/ctl.sh COMMAND [ARG...]
#
# COMMAND is one of mivo-standin-ctl's (platform/service/README.md): status, set-role 4, drop,
# hang, resume, emit EVENT-JSON, send REQUEST-JSON, journal, reset, ... It runs the control tool of
# the run command's build on the service's control socket, which lies in the stage's run folder
# (BUILD/stage/run/bl4control.ctl). MIVO_RUN_BUILD names another build folder, as for run.sh. The
# exit code is the tool's: 0 ok, 1 refused, 2 a usage error or no service running.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIVO_RUN_BUILD:-build/run}
ctl=$(cd "$build" 2>/dev/null && pwd)/platform/service/mivo-standin-ctl
run_folder=$build/stage/run
if [ ! -x "$ctl" ]; then
  echo "ctl: $build has no mivo-standin-ctl; run scripts/run.sh first" >&2
  exit 2
fi
if [ ! -S "$run_folder/bl4control.ctl" ]; then
  echo "ctl: no stand-in service is running in $build/stage; start scripts/run.sh --keep-running" >&2
  exit 2
fi
# A socket path has at most 107 bytes; the folder's own name keeps it short wherever the tree lies.
cd "$run_folder"
exec "$ctl" --socket bl4control "$@"
