#!/usr/bin/env bash
# Runs a command against a staged install of mivo-gui, with the stand-in protection service, inside
# private namespaces in which the product's fixed paths are temporary folders:
#
#   scripts/stage.sh [OPTIONS] BUILD_DIR [--] COMMAND [ARG...]
#
#   --work DIR      work folder (made afresh; kept afterwards). Default: a new folder under
#                   ${TMPDIR:-/tmp}, removed at the end unless --keep is given.
#   --keep          keep the default work folder and print its path.
#   --no-service    do not start the stand-in service.
#   --world FILE    start the stand-in service with this world file (copied into the stage as
#                   MIVO_STAGE/world.json; reset goes back to it). Default: no world file.
#   --host-display  keep the host's network and carry the user's X11 and Wayland sockets and
#                   XAUTHORITY in, so that COMMAND can use the user's display. Without it the
#                   command gets a network namespace of its own (an Xvfb it starts collides with
#                   nobody's display numbers).
#
# Nothing is built: the build folder's install rules lay the product out below WORK/root with
# `cmake --install BUILD_DIR --prefix WORK/root`. Then, in a new mount, pid (and, when not run as
# root, user) namespace:
#   /opt/orvane/mivo      the staged tree (WORK/root/opt/orvane/mivo)
#   /var/opt/orvane/mivo  a fresh folder (WORK/var-opt-mivo) with common/dumps/
#   /var/log/orvane       a fresh folder (WORK/var-log-orvane) with mivo/
#                         (the superuser's trace and crash-dump folders, as an installed product has,
#                         and what the install lays out there: the shared per-user parents)
#   /var/run              a fresh folder (WORK/run); the service listens on /var/run/bl4control
#   /tmp                  a fresh folder (WORK/tmp)
#   /var/lib/xkb          a fresh folder (WORK/xkb), for the keymaps of an Xvfb started inside
# The repository and the build folder stay visible at their own paths. COMMAND runs with the
# caller's user id, and with:
#   MIVO_STAGE            /tmp/stage: bin/ (the service and mivo-standin-ctl, also on PATH),
#                         service.log, service-journal.jsonl; out/ is free for the command's files
#   MIVO_STAGE_WORK       the work folder as seen from outside
#   MIVO_STANDIN_SOCKET   /var/run/bl4control
#   HOME                  /tmp/stage/home, with XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and
#                         XDG_STATE_HOME below it: what the program and its libraries keep per user
#                         (Qt's and Mesa's shader caches, settings) stays in the stage
#   XDG_RUNTIME_DIR       /tmp/stage/runtime (mode 0700), also with --host-display (a relative
#                         WAYLAND_DISPLAY then becomes the full path of the host's socket)
# Everything still running in the namespace when COMMAND ends is killed. The exit code is
# COMMAND's, 125 when staging or the service failed, or 77 when the system does not allow the
# namespaces (for a user other than root: unprivileged user namespaces are off).
set -euo pipefail

readonly SOCKET=/var/run/bl4control
readonly INSIDE_STAGE=/tmp/stage

die() {
  echo "stage: $*" >&2
  exit 125
}

# ---------------------------------------------------------------------------------------------
# Inside, part 2: the command's user; starts the service and runs the command.
run_inside() {
  export MIVO_STAGE=$INSIDE_STAGE MIVO_STANDIN_SOCKET=$SOCKET
  export PATH="$MIVO_STAGE/bin:$PATH"
  # A home of the stage's own: nothing the staged program writes per user lands in the caller's.
  export HOME=$MIVO_STAGE/home
  export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share \
    XDG_STATE_HOME=$HOME/.local/state
  mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
  chmod 0700 "$HOME"
  # A runtime folder of the stage's own as well, also on the host's display: the host's belongs to
  # the session (the staged user may not own it) and what Qt keeps there must stay in the stage.
  # A Wayland display named relative to the host's runtime folder is then named by its full path,
  # which the namespace still shows (mount_inside binds the host's runtime folder in).
  if [ "$STAGE_HOST_DISPLAY" = 1 ] && [ -n "${WAYLAND_DISPLAY:-}" ] && [ "${WAYLAND_DISPLAY#/}" = "$WAYLAND_DISPLAY" ] &&
    [ -n "${XDG_RUNTIME_DIR:-}" ]; then
    export WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
  fi
  export XDG_RUNTIME_DIR=$MIVO_STAGE/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
  local service_pid=""
  if [ "$STAGE_SERVICE" = 1 ]; then
    local world=()
    [ ! -f "$MIVO_STAGE/world.json" ] || world=(--world "$MIVO_STAGE/world.json")
    mivo-standin-service --socket "$SOCKET" --journal "$MIVO_STAGE/service-journal.jsonl" "${world[@]}" \
      >"$MIVO_STAGE/service.log" 2>&1 &
    service_pid=$!
    local tries=0
    until grep -q '^listening' "$MIVO_STAGE/service.log" 2>/dev/null; do
      if ! kill -0 "$service_pid" 2>/dev/null || [ "$tries" -ge 600 ]; then
        cat "$MIVO_STAGE/service.log" >&2
        die "the stand-in service did not start"
      fi
      tries=$((tries + 1))
      sleep 0.1
    done
  fi

  local rc=0
  "$@" || rc=$?

  if [ -n "$service_pid" ]; then
    kill -TERM "$service_pid" 2>/dev/null || true
    local service_rc=0
    wait "$service_pid" || service_rc=$?
    if [ "$service_rc" -ne 0 ]; then
      echo "stage: the stand-in service ended with $service_rc (see $STAGE_WORK/tmp/stage/service.log)" >&2
      cat "$MIVO_STAGE/service.log" >&2
      [ "$rc" -ne 0 ] || rc=125
    fi
  fi
  return "$rc"
}

# graft SOURCE TARGET: make the folder TARGET show SOURCE. A TARGET that does not exist is made in
# a private copy of its nearest existing parent: a tmpfs with every entry of the parent bound back
# in, so nothing is created on the host.
graft() {
  local source=$1 target=$2
  if [ -d "$target" ]; then
    mount --bind "$source" "$target"
    return
  fi
  local parent
  parent=$(dirname "$target")
  while [ ! -d "$parent" ]; do parent=$(dirname "$parent"); done
  [ "$parent" != / ] || die "cannot graft $target: no parent folder to overlay"
  local view
  view="$STAGE_WORK/views/$(echo "$parent" | tr / _)"
  mkdir -p "$view"
  mount -t tmpfs -o mode=0755 tmpfs "$view"
  local entry name
  for entry in "$parent"/* "$parent"/.[!.]* "$parent"/..?*; do
    [ -e "$entry" ] || [ -L "$entry" ] || continue
    name=${entry##*/}
    if [ -L "$entry" ]; then
      cp -P "$entry" "$view/$name"
    elif [ -d "$entry" ]; then
      mkdir "$view/$name" && mount --rbind "$entry" "$view/$name"
    else
      touch "$view/$name" && mount --bind "$entry" "$view/$name"
    fi
  done
  mkdir -p "$view${target#"$parent"}"
  mount --bind "$source" "$view${target#"$parent"}"
  mount --rbind "$view" "$parent"
}

# Inside, part 1: root of the namespace; lays the private paths over the real ones.
mount_inside() {
  local w=$STAGE_WORK
  mount --make-rprivate /
  graft "$w/root/opt/orvane/mivo" /opt/orvane/mivo
  graft "$w/var-opt-mivo" /var/opt/orvane/mivo
  graft "$w/var-log-orvane" /var/log/orvane
  if [ "$STAGE_HOST_DISPLAY" = 1 ]; then
    if [ -d /tmp/.X11-unix ]; then
      mkdir -p "$w/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$w/tmp/.X11-unix"
    fi
    # The session's runtime folder (Wayland socket, session bus) usually lives below /run.
    local runtime=${XDG_RUNTIME_DIR:-} relative=""
    case $runtime in
      /run/*) relative=${runtime#/run/} ;;
      /var/run/*) relative=${runtime#/var/run/} ;;
    esac
    if [ -n "$relative" ] && [ -d "$runtime" ]; then
      mkdir -p "$w/run/$relative" && mount --bind "$runtime" "$w/run/$relative"
    fi
  fi
  mount --bind "$w/run" /var/run
  # Xvfb writes its compiled keymap to /var/lib/xkb/server-DISPLAY.xkm; servers of parallel
  # namespaces have the same display number and would overwrite each other's.
  if [ -d /var/lib/xkb ]; then
    mkdir -p "$w/xkb" && mount --bind "$w/xkb" /var/lib/xkb
  fi
  # The repository and the build folder stay visible at their paths when they lie below /tmp.
  local folder
  for folder in "$STAGE_REPO" "$STAGE_BUILD"; do
    case $folder in
      /tmp/*) mkdir -p "$w/tmp/${folder#/tmp/}" && mount --bind "$folder" "$w/tmp/${folder#/tmp/}" ;;
    esac
  done
  mount --rbind "$w/tmp" /tmp
  mount -t proc proc /proc
}

if [ "${1:-}" = --inside ]; then
  shift
  mount_inside
  if [ "$STAGE_OUTER_UID" = 0 ]; then
    run_inside "$@"
  else
    # Back to the caller's own ids, so that the program and the service see the real user.
    exec unshare --user --map-user="$STAGE_OUTER_UID" --map-group="$STAGE_OUTER_GID" -- \
      "$INSIDE_STAGE/bin/stage.sh" --as-user "$@"
  fi
  exit
fi
if [ "${1:-}" = --as-user ]; then
  shift
  run_inside "$@"
  exit
fi

# ---------------------------------------------------------------------------------------------
# Outside: stage the tree, then enter the namespaces.
work="" keep=0 service=1 host_display=0 world=""
while [ $# -gt 0 ]; do
  case $1 in
    --work) work=$2; shift 2 ;;
    --world) world=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --no-service) service=0; shift ;;
    --host-display) host_display=1; shift ;;
    -h | --help) sed -n '2,/^set -euo/{/^set -euo/d;s/^# \{0,1\}//;p}' "$0"; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || die "usage: stage.sh [OPTIONS] BUILD_DIR [--] COMMAND [ARG...] (see --help)"
build=$(cd "$1" && pwd) || die "no build folder $1"
shift
[ "${1:-}" != -- ] || shift
[ $# -ge 1 ] || die "no command given"
[ -f "$build/cmake_install.cmake" ] || die "$build is not a configured build folder"
[ -z "$world" ] || [ -f "$world" ] || die "no world file $world"
if [ "$service" = 1 ]; then
  # platform/service of the build tree (one level deeper when the tree is a sub-build).
  service_dir=""
  for dir in "$build/platform/service" "$build"/*/platform/service; do
    if [ -x "$dir/mivo-standin-service" ] && [ -x "$dir/mivo-standin-ctl" ]; then
      service_dir=$dir
      break
    fi
  done
  [ -n "$service_dir" ] || die "mivo-standin-service and mivo-standin-ctl are not built in $build"
fi

namespaces=(--mount --pid --fork --kill-child)
[ "$host_display" = 1 ] || namespaces+=(--net)
[ "$(id -u)" = 0 ] || namespaces+=(--user --map-root-user)
if ! probe=$(unshare "${namespaces[@]}" true 2>&1); then
  echo "stage: this system does not let us make the namespaces (${namespaces[*]}): $probe" >&2
  exit 77
fi

if [ -n "$work" ]; then
  keep=1
  if [ -e "$work" ]; then
    # Only a folder that an earlier run made is replaced.
    [ -f "$work/.mivo-stage" ] || die "$work exists and is not a work folder of this script"
    rm -rf "$work"
  fi
  mkdir -p "$work"
  work=$(cd "$work" && pwd)
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/mivo-stage.XXXXXX")
fi
touch "$work/.mivo-stage"
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  if [ "$keep" = 1 ]; then
    echo "stage: work folder $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

mkdir -p "$work/root" "$work/var-opt-mivo/common/dumps" "$work/var-log-orvane/mivo" "$work/run" \
  "$work/tmp/stage/bin" "$work/tmp/stage/out"
chmod 1777 "$work/tmp"
if ! cmake --install "$build" --prefix "$work/root" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  die "cmake --install failed"
fi
[ -d "$work/root/opt/orvane/mivo" ] || die "the install rules laid out nothing under opt/orvane/mivo (see $work/install.log)"
# The variable folders start with what the install lays out there (the shared per-user parents).
[ ! -d "$work/root/var/opt/orvane/mivo" ] || cp -a "$work/root/var/opt/orvane/mivo/." "$work/var-opt-mivo/"
[ ! -d "$work/root/var/log/orvane" ] || cp -a "$work/root/var/log/orvane/." "$work/var-log-orvane/"
cp "$0" "$work/tmp/stage/bin/stage.sh"
if [ "$service" = 1 ]; then
  cp "$service_dir/mivo-standin-service" "$service_dir/mivo-standin-ctl" "$work/tmp/stage/bin/"
  [ -z "$world" ] || cp "$world" "$work/tmp/stage/world.json"
fi
# The display's cookie: the file may live below /tmp or /run, which the namespace replaces, or be
# the caller's ~/.Xauthority, which the stage's own home does not have.
xauthority=${XAUTHORITY:-${HOME:-/nonexistent}/.Xauthority}
if [ "$host_display" = 1 ] && [ -f "$xauthority" ]; then
  cp "$xauthority" "$work/tmp/stage/Xauthority"
  export XAUTHORITY=$INSIDE_STAGE/Xauthority
fi

export STAGE_WORK=$work STAGE_SERVICE=$service STAGE_HOST_DISPLAY=$host_display STAGE_BUILD=$build
export STAGE_REPO
STAGE_REPO=$(cd "$(dirname "$0")/.." && pwd)
export STAGE_OUTER_UID STAGE_OUTER_GID MIVO_STAGE_WORK=$work
STAGE_OUTER_UID=$(id -u)
STAGE_OUTER_GID=$(id -g)
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
rc=0
unshare "${namespaces[@]}" -- "$self" --inside "$@" || rc=$?
exit "$rc"
