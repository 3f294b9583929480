#!/usr/bin/env bash
# Runs mivo-gui against the stand-in protection service.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "run: the mivo-gui program is not built yet; only the framework and product libraries exist so far." >&2
exit 1
