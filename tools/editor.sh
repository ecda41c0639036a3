#!/usr/bin/env bash
# Installs what is missing, builds the optimised configuration and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
build="$root/build/release"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEL_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
exec "$build/bin/PagoraActionListEditor" "$@"
