#!/usr/bin/env bash
# Takes an offscreen picture of the editor window with a few steps into docs/editor-window.png
# (or the file given). Builds what it needs in the optimised configuration (build/release), as
# tools/editor.sh does; BUILD=<folder> uses an existing build folder as it is configured.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export CCACHE_BASEDIR="$root"
if [[ -n "${BUILD:-}" ]]; then
  build=$(cd "$BUILD" && pwd)
else
  build="$root/build/release"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEL_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target EditorScreenshot
picture="${1:-$root/docs/editor-window.png}"
QT_QPA_PLATFORM=offscreen VEL_RESOURCES="$root/Resources" "$build/bin/screenshot/PagoraActionListEditor" "$picture"
echo "wrote $picture"
