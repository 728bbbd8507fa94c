#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests, scene check, headless scripts), in build/ or
# the folder given as $1, with extra CMake arguments after (as scripts/build.sh takes them).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" "$@"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
