#!/usr/bin/env bash
# Sets up, builds and plays: a window when there is a display; otherwise the demo script,
# headless, printing what happens. Extra arguments go to the slidelock program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" >/dev/null
exec "$root/build/slidelock" "$@"
