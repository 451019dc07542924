#!/usr/bin/env bash
# Runs every fuzz target built in build-fuzz/. With a number of seconds, each
# target runs that long (a long run: ./scripts/fuzz.sh 3600); without one, the
# targets share a budget of FUZZ_BUDGET seconds (default 150, at least 10 each),
# so the CI stage stays short however many targets there are. Each target's
# output goes to build-fuzz/logs/; a short tail of it is shown, and the whole
# report of any finding, whose input is kept in build-fuzz/artifacts/. Any
# finding of any sanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
[ "${#targets[@]}" -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }
if [ -n "${1:-}" ]; then
  seconds="$1"
else
  seconds=$(( ${FUZZ_BUDGET:-150} / ${#targets[@]} ))
  [ "$seconds" -ge 10 ] || seconds=10
fi
# A report ends the run even in a build that would recover from it.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
artifacts=build-fuzz/artifacts  # the input of any finding, to replay: TARGET FILE
mkdir -p build-fuzz/logs "$artifacts"
failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="build-fuzz/corpus/$name"
  log="build-fuzz/logs/$name.log"
  mkdir -p "$corpus"
  seeds="fuzz/corpus/${name#fuzz_}"
  [ -d "$seeds" ] || seeds=""
  echo "== $name for ${seconds}s"
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$corpus" $seeds >"$log" 2>&1 || status=$?
  # A sanitizer's report counts even if the target somehow exited 0.
  if [ "$status" -ne 0 ] || grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer|==[0-9]+==ERROR' "$log"; then
    echo "!! $name failed (exit status $status); its report, from $log:"
    grep -m1 -A40 -E 'runtime error:|==[0-9]+==ERROR|ERROR: libFuzzer|deadly signal' "$log" || tail -n 40 "$log"
    failed+=("$name")
  else
    tail -n 12 "$log"
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
