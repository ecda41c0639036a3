#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the sanitizer build
# (build/test) and in the optimised build that tools/editor.sh makes (build/release, with the
# tests on). The two share ccache; each phase's time is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
# VEL_JOBS limits the parallel jobs on a shared machine; all cores by default.
jobs=${VEL_JOBS:-$(nproc)}
# With a base directory and without the folder in the hash, a clone in another folder reuses
# what an earlier build compiled.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# suite NAME BUILD_DIR CMAKE_OPTIONS...: configures, builds everything and runs every test.
# A failing build still lets the other one run, so that one run reports both.
suite() {
  local name=$1 build=$2
  shift 2
  local start=$SECONDS
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null || return 1
  cmake --build "$build" -j "$jobs" || return 1
  local built=$SECONDS
  (cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300) || return 1
  echo "$name: built in $((built - start)) s, tested in $((SECONDS - built)) s"
}

failed=()
suite "sanitizer build" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON -DVEL_TESTS=ON ||
  failed+=("sanitizer build")
# The flags tools/editor.sh uses, and the tests.
suite "optimised build" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVEL_SANITIZE=OFF -DVEL_TESTS=ON ||
  failed+=("optimised build")
# The libFuzzer recipe of docs/fuzzing.md must still configure; its targets' sources are built
# and run above with the short-run driver.
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/fuzz-config" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVEL_SANITIZE=ON -DVEL_TESTS=ON -DVEL_FUZZ=ON >/dev/null || failed+=("libFuzzer configuration")
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]} (after $SECONDS s)" >&2
  exit 1
fi
echo "both builds passed in $SECONDS s"
