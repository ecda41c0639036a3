#!/usr/bin/env bash
# Installs what is missing, builds the optimised configuration and starts the editor.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
build="$root/build/release"
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
# tools/test.sh builds the tests in the same folder; a folder it configured keeps them, so that
# the two do not undo each other's configuration. Only the program is built here either way.
options=(-DCMAKE_BUILD_TYPE=Release -DVEL_SANITIZE=OFF)
[ -f "$build/CMakeCache.txt" ] || options+=(-DVEL_TESTS=OFF)
cmake -S "$root" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target PagoraActionListEditor
exec "$build/bin/PagoraActionListEditor" "$@"
