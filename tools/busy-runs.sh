#!/usr/bin/env bash
# Runs the GUI suites and the X-server session again and again on a busy machine and counts the
# passes: twice as many busy processes as cores (plain CPU loops, ended when the script ends)
# keep every core taken while the tests run as tools/test.sh runs them.
#
#   tools/busy-runs.sh RUNS BUILD_DIR...
#
# Each run goes through the build folders in turn (ctest -L 'gui|xsession' -j VEL_TEST_JOBS,
# 6 by default). Every run's ctest output is kept in BUILD_DIR/busy-runs/run-N.log, the
# session's screenshots and logs of a failed run in BUILD_DIR/busy-runs/run-N-session/, the key
# events its editors received (their key logs) of every run in BUILD_DIR/busy-runs/run-N-keys/. VEL_BUSY
# sets the number of busy processes (twice the cores by default); VEL_BUSY_EXCLUDE, a regular
# expression of test names, leaves those tests out (ctest -E), such as a suite that fails without
# any load.
set -uo pipefail
if [ $# -lt 2 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 RUNS BUILD_DIR..." >&2
  exit 2
fi
runs=$1
shift
builds=()
for folder in "$@"; do
  if [ ! -f "$folder/CTestTestfile.cmake" ]; then
    echo "$folder is no build folder with tests (configure it with -DVEL_TESTS=ON)" >&2
    exit 2
  fi
  builds+=("$(cd "$folder" && pwd)")
done
busy=${VEL_BUSY:-$(($(nproc) * 2))}
jobs=${VEL_TEST_JOBS:-6}
exclude=()
[ -n "${VEL_BUSY_EXCLUDE:-}" ] && exclude=(-E "$VEL_BUSY_EXCLUDE")

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

loops=()
stop_loops() {
  for pid in "${loops[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${loops[@]}"; do
    wait "$pid" 2>/dev/null
  done
  loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < busy; i++)); do
  sh -c 'while :; do :; done' &
  loops+=($!)
done
echo "$busy busy processes on $(nproc) cores; $runs runs of: ${builds[*]}${VEL_BUSY_EXCLUDE:+ (without $VEL_BUSY_EXCLUDE)}"

declare -A passed tests
for build in "${builds[@]}"; do
  passed[$build]=0
  mkdir -p "$build/busy-runs"
done
for ((run = 1; run <= runs; run++)); do
  for build in "${builds[@]}"; do
    log=$build/busy-runs/run-$run.log
    start=$SECONDS
    load=$(cut -d' ' -f1 /proc/loadavg)
    if (cd "$build" && ctest -L 'gui|xsession' "${exclude[@]}" -j "$jobs" --output-on-failure) >"$log" 2>&1; then
      passed[$build]=$((passed[$build] + 1))
      verdict=passed
    else
      verdict="FAILED: $(grep -E '^[[:space:]]+[0-9]+ - ' "$log" | tr -s ' ' | tr '\n' ';')"
      if [ -d "$build/PagoraActionListEditor/XServerSession" ]; then
        rm -rf "$build/busy-runs/run-$run-session"
        cp -r "$build/PagoraActionListEditor/XServerSession" "$build/busy-runs/run-$run-session"
      fi
    fi
    # The key events the session's editors received, kept for every run.
    if compgen -G "$build/PagoraActionListEditor/XServerSession/*-keys.log" >/dev/null; then
      rm -rf "$build/busy-runs/run-$run-keys"
      mkdir -p "$build/busy-runs/run-$run-keys"
      cp "$build"/PagoraActionListEditor/XServerSession/*-keys.log "$build/busy-runs/run-$run-keys/"
    fi
    # Each test's passes, for the figures at the end.
    while read -r name result; do
      key="$build $name"
      tests[$key]=$((${tests[$key]:-0} + (result == 1)))
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.+ *(\*+)?([A-Za-z]+).*/\1 \3/p' "$log" |
             awk '{print $1, ($2 == "Passed")}')
    echo "run $run, $build: $verdict in $((SECONDS - start)) s (load $load at its start, $(cut -d' ' -f1 /proc/loadavg) at its end)"
  done
done
for build in "${builds[@]}"; do
  echo "$build: ${passed[$build]} of $runs runs passed"
  for key in "${!tests[@]}"; do
    [ "${key%% *}" = "$build" ] && echo "  ${key#* }: ${tests[$key]} of $runs"
  done | sort
done
for build in "${builds[@]}"; do
  [ "${passed[$build]}" -eq "$runs" ] || exit 1
done
