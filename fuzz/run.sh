#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ and runs each for a bounded time; fails on the first
# crash or sanitizer report, keeping the input under <build>/artifacts.
# Usage: fuzz/run.sh [seconds per target, default 30] [build folder, default build-fuzz]
set -euo pipefail
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
build=${2:-$here/../build-fuzz}
targets=(data_file file_index saved_tree preferences_file scene_file script)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" "${targets[@]/#/fuzz_}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts"
for target in "${targets[@]}"; do
  # New inputs go to a scratch copy; the committed seeds stay as they are.
  mkdir -p "$work/$target"
  cp "$here/corpus/$target/"* "$work/$target/"
  echo "fuzz_$target: ${seconds}s"
  "$build/fuzz_$target" -max_total_time="$seconds" -dict="$here/$target.dict" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$work/$target" \
    2>"$work/$target.log" || {
      tail -n 40 "$work/$target.log"
      echo "fuzz_$target failed; input kept in $build/artifacts" >&2
      exit 1
    }
  grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
