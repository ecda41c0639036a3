#!/bin/sh
# Long fuzz run of every target of a libFuzzer build (configured with -DVEL_FUZZ=ON).
#   Fuzz/run-long.sh BUILD_DIR [SECONDS_PER_TARGET] [PARALLEL_TARGETS]
# Each target starts from its committed corpus; new inputs go to BUILD_DIR/Fuzz/new-inputs/<target>,
# findings to BUILD_DIR/fuzz-long/<target>-crash-..., the output to BUILD_DIR/fuzz-long/<target>.log.
# At the end a table gives per target the seconds, the executions and the findings.
set -eu

# One target, when the script runs itself for each: --one BUILD_DIR SECONDS TARGET
if [ "${1:-}" = "--one" ]; then
  build=$2 seconds=$3 target=$4
  source_dir=$(cd "$(dirname "$0")/.." && pwd)
  out=$build/fuzz-long
  binary=$build/bin/$target
  [ -x "$binary" ] || { echo "$target: not built" > "$out/$target.log"; exit 0; }
  options=""
  case $target in
    PreferencesFileFuzzer) options="-close_fd_mask=2" ;; # one line per damaged file
    EventStreamFuzzer) options="-close_fd_mask=1" ;;     # one line per grown buffer
  esac
  mkdir -p "$build/Fuzz/new-inputs/$target"
  rm -f "$out/$target"-crash-* "$out/$target"-leak-* "$out/$target"-timeout-* "$out/$target"-oom-*
  start=$(date +%s)
  # shellcheck disable=SC2086
  cd "$out" && QT_QPA_PLATFORM=offscreen VEL_RESOURCES="$source_dir/Resources" \
    "$binary" -max_total_time="$seconds" -timeout=10 -max_len=262144 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -print_final_stats=1 -artifact_prefix="$out/$target-" $options \
      "$build/Fuzz/new-inputs/$target" "$source_dir/Fuzz/Corpus/$target" > "$out/$target.log" 2>&1 || true
  echo $(($(date +%s) - start)) > "$out/$target.seconds"
  exit 0
fi

build=${1:?usage: run-long.sh BUILD_DIR [SECONDS_PER_TARGET] [PARALLEL_TARGETS]}
seconds=${2:-150}
jobs=${3:-3}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$build" && pwd)
out=$build/fuzz-long
mkdir -p "$out"

ls "$source_dir/Fuzz/Corpus" | xargs -P "$jobs" -n 1 "$0" --one "$build" "$seconds"

printf '%-24s %8s %12s  %s\n' target seconds executions findings
for target in $(ls "$source_dir/Fuzz/Corpus"); do
  log=$out/$target.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  time=$(cat "$out/$target.seconds" 2>/dev/null || true)
  found=$(cd "$out" && ls "$target"-crash-* "$target"-leak-* "$target"-timeout-* "$target"-oom-* 2>/dev/null | tr '\n' ' ')
  printf '%-24s %8s %12s  %s\n' "$target" "${time:--}" "${runs:--}" "${found:-none}"
done
