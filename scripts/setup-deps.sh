#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing,
# and generates the locales that the text-conversion and language code is tested under.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost-dev libboost-filesystem-dev
  libjsoncpp-dev libsqlite3-dev
  qtbase5-dev qtbase5-private-dev qtdeclarative5-dev qtdeclarative5-dev-tools qtquickcontrols2-5-dev qttools5-dev-tools
  qml-module-qtquick2 qml-module-qtquick-window2 qml-module-qtquick-layouts
  qml-module-qtquick-controls2 qml-module-qtquick-templates2 qml-module-qt-labs-platform
  qml-module-qtgraphicaleffects qml-module-qttest
  fonts-roboto xvfb xauth x11-apps imagemagick python3 xdotool
  locales libnss-wrapper
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

need_locales=()
for l in en_US.UTF-8 ru_RU.UTF-8; do
  norm=$(echo "$l" | tr '[:upper:]' '[:lower:]' | sed 's/-//g')
  if ! locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/-//g' | grep -qx "$norm"; then
    need_locales+=("$l")
  fi
done
if [ "${#need_locales[@]}" -gt 0 ]; then
  echo "setup: generating locales ${need_locales[*]}"
  for l in "${need_locales[@]}"; do
    line="$l UTF-8"
    if ! grep -qx "$line" /etc/locale.gen 2>/dev/null; then
      echo "$line" | as_root tee -a /etc/locale.gen >/dev/null
    fi
  done
  as_root locale-gen
fi
