#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for a bounded time, as many at once as
# the machine has cores (SLIDELOCK_JOBS sets another number); fails on the first crash or
# sanitizer report, keeping the input under <build>/artifacts.
# Usage: fuzz/run.sh [seconds per target, default 30] [build folder, default build-fuzz]
set -euo pipefail
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build-fuzz}
targets=(data_file file_index saved_tree preferences_file scene_file script)
jobs=${SLIDELOCK_JOBS:-$(nproc)}

# Line tables (-g1) are all a crash's stack needs, and much cheaper to build than full debug
# information.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
ninja -C "$build" -j "$jobs" "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
# A failure leaves the other targets running: they are stopped with it.
trap 'for job in $(jobs -p); do kill "$job" 2>/dev/null || true; done; rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"

# One target for `seconds`; its log in the scratch folder.
fuzz() {
  local target=$1
  # New inputs go to a scratch copy; the committed seeds stay as they are.
  mkdir -p "$work/$target"
  cp "$here/corpus/$target/"* "$work/$target/"
  "$build/fuzz_$target" -max_total_time="$seconds" -dict="$here/$target.dict" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work/$target" \
    2>"$work/$target.log"
}

# Waits for the run of targets[$1] and reports it.
finish() {
  local target=${targets[$1]}
  if ! wait "${running[$1]}"; then
    tail -n 40 "$work/$target.log"
    echo "fuzz_$target failed; input kept in $build/artifacts" >&2
    exit 1
  fi
  echo "fuzz_$target: ${seconds}s"
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
}

# At most `jobs` at once: with that many running, the oldest is waited for before the next.
running=()
reported=0
for i in "${!targets[@]}"; do
  fuzz "${targets[$i]}" &
  running[$i]=$!
  if [ $((i + 1 - reported)) -ge "$jobs" ]; then
    finish "$reported"
    reported=$((reported + 1))
  fi
done
for ((; reported < ${#targets[@]}; ++reported)); do
  finish "$reported"
done
