#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in the sanitizer build
# (build/test) and in the optimised build that tools/editor.sh makes (build/release, with the
# tests on). The two share ccache; each phase's time is printed. The optimised build's GUI
# suites then run once more under a comma-decimal locale (de_DE.UTF-8).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
# VEL_JOBS limits the parallel jobs on a shared machine; all cores by default.
jobs=${VEL_JOBS:-$(nproc)}
# The GUI suites wait for windows and events much of their time: twice as many suites as cores
# run at once.
test_jobs=$((jobs * 2))
# With a base directory and without the folder in the hash, a clone in another folder reuses
# what an earlier build compiled: the batch sources include each source by its path from the
# project root, and a precompiled header is hashed by the checksum written beside it
# (cmake/VelTargets.cmake, cmake/CompilerLauncher.sh; docs/build-and-test-time.md).
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# failure_lines NAME BUILD_DIR: keeps what the failed tests of the last ctest run said about the
# failure (which tests failed and how: failed, timed out, crashed; test failures, sanitizer
# reports), so that the end of the run repeats it below the passing build's output.
failures=$(mktemp)
ctest_out=$(mktemp)
trap 'rm -f "$failures" "$ctest_out"' EXIT
failure_lines() {
  local log=$2/Testing/Temporary/LastTest.log
  {
    echo "--- $1: what the failing tests said"
    sed -n '/^The following tests FAILED:/,$p' "$ctest_out" | grep -E '^[[:space:]]+[0-9]+ - ' || true
    if grep -q '(Timeout)$' "$ctest_out"; then
      echo "(Timeout: the test program still ran after its bound, VEL_TEST_TIMEOUT seconds; a hang or a far too busy machine)"
    fi
    grep -E -A 8 ': Failure$|^==[0-9]+==ERROR|runtime error:|\*\*\*Exception' "$log" | head -n 150 || true
    grep -E '^\[  FAILED  \]' "$log" | sort -u | head -n 40 || true
  } >>"$failures"
}

# run_ctest BUILD_DIR [CTEST_OPTIONS...]: runs the tests, showing their output as it comes and
# keeping it for failure_lines. A test program's time bound is set where it is added
# (VEL_TEST_TIMEOUT), generous since a busy machine slows the suites many times over.
run_ctest() {
  local build=$1
  shift
  (cd "$build" && ctest --output-on-failure -j "$test_jobs" "$@") 2>&1 | tee "$ctest_out"
}

# suite NAME BUILD_DIR CMAKE_OPTIONS...: configures, builds everything and runs every test.
# A failing build still lets the other one run, so that one run reports both.
suite() {
  local name=$1 build=$2
  shift 2
  local start=$SECONDS
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null || return 1
  local configured=$SECONDS
  cmake --build "$build" -j "$jobs" || return 1
  local built=$SECONDS
  if ! run_ctest "$build"; then
    failure_lines "$name" "$build"
    return 1
  fi
  echo "$name: configured in $((configured - start)) s, built in $((built - configured)) s," \
       "tested in $((SECONDS - built)) s"
}

# comma_locale BUILD: runs the suites that drive Qt once more under a comma-decimal locale, as
# an operator's desktop may set it; the locale is generated into the build folder when the
# machine has none.
comma_locale() {
  local build=$1 start=$SECONDS name=de_DE.UTF-8
  local settings=(LANG=$name LC_ALL=$name)
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    if [ ! -f "$build/locale/$name/LC_NUMERIC" ]; then
      mkdir -p "$build/locale"
      localedef -i de_DE -f UTF-8 "$build/locale/$name" || return 1
    fi
    settings+=(LOCPATH="$build/locale"
               LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tools/lsan-locpath.supp")
  fi
  # A locale that fails to load would leave the run in the C locale and prove nothing.
  if [ "$(env "${settings[@]}" locale decimal_point 2>/dev/null)" != "," ]; then
    echo "$name does not load" >&2
    return 1
  fi
  # The shell itself loads the locale as it is exported, without the LOCPATH only its children
  # see, and would warn that it cannot; the suites load it.
  if ! (export "${settings[@]}" 2>/dev/null; run_ctest "$build" -L gui); then
    failure_lines "GUI suites under $name" "$build"
    return 1
  fi
  echo "GUI suites under $name: tested in $((SECONDS - start)) s"
}

# unpopped_pragmas: the sources that silence a warning with a pragma and do not pop it again. The
# sources compile in batches, where such a pragma would silence the sources after it as well.
unpopped_pragmas() {
  local file pushes pops
  (cd "$root" && git grep -l -E '^#pragma (GCC|clang) diagnostic ignored' -- '*.cpp' '*.h' '*.hpp' || true) |
    while read -r file; do
      pushes=$(grep -c -E '^#pragma (GCC|clang) diagnostic push' "$root/$file" || true)
      pops=$(grep -c -E '^#pragma (GCC|clang) diagnostic pop' "$root/$file" || true)
      if [ "$pushes" -eq 0 ] || [ "$pushes" -ne "$pops" ]; then
        echo "$file"
      fi
    done
}

failed=()
unpopped=$(unpopped_pragmas)
if [ -n "$unpopped" ]; then
  echo "a warning silenced without push and pop in: $unpopped" >&2
  failed+=("warnings silenced beyond their source")
fi
# A warning in the project's own code fails the optimised build (VEL_WERROR); the sanitizer build
# takes the same warnings and prints them.
suite "sanitizer build" "$root/build/test" -DCMAKE_BUILD_TYPE=Debug -DVEL_SANITIZE=ON -DVEL_TESTS=ON \
  -DVEL_WERROR=OFF || failed+=("sanitizer build")
# The flags tools/editor.sh uses, and the tests; with the benchmarks, each run once at its
# smallest size (label "benchmark"), so that one that stops fails the run. The sanitizer build
# leaves them out: they would only be slower there.
suite "optimised build" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVEL_SANITIZE=OFF -DVEL_TESTS=ON \
  -DVEL_WERROR=ON -DVEL_BENCHMARKS=ON || failed+=("optimised build")
comma_locale "$root/build/release" || failed+=("GUI suites under a comma-decimal locale")
# clang_fuzz_sources: the libFuzzer recipe of docs/fuzzing.md must still configure, and every
# source its targets link must compile with clang. The sources are only checked (VEL_SYNTAX_ONLY:
# clang's syntax and semantic checks, no object written, nothing linked); the targets themselves
# are built and run above with gcc and the short-run driver.
clang_fuzz_sources() {
  local build=$root/build/fuzz-config start=$SECONDS
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVEL_SANITIZE=ON -DVEL_TESTS=ON -DVEL_FUZZ=ON -DVEL_SYNTAX_ONLY=ON >/dev/null || return 1
  cmake --build "$build" -j "$jobs" --target VelFuzzers || return 1
  echo "the fuzz targets' sources compiled with clang in $((SECONDS - start)) s"
}
if command -v clang++ >/dev/null; then
  clang_fuzz_sources || failed+=("clang compile of the fuzz targets' sources")
fi
if [ ${#failed[@]} -gt 0 ]; then
  cat "$failures" >&2
  echo "failed: ${failed[*]} (after $SECONDS s)" >&2
  exit 1
fi
echo "both builds passed in $SECONDS s"
