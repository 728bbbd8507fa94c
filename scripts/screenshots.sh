#!/usr/bin/env bash
# Retakes the README's screenshots (docs/screenshots/NAME.png) with the program built in the
# folder given as $1 (default build/). Each player script docs/screenshots/scripts/NAME.txt plays
# headless at 1280x720 from a fresh data folder, checks the state its picture shows and writes
# NAME.png; a line "# options: ..." in it adds program options (a channel, the ads off). A
# picture replaces the committed one only once its whole script has passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/slidelock
shots=$root/docs/screenshots
if [[ ! -x $program ]]; then
    echo "screenshots.sh: no program at $program; build it first (scripts/build.sh $build)" >&2
    exit 1
fi

# Every picture the README shows has the script that takes it.
missing=0
while read -r png; do
    name=$(basename "$png" .png)
    if [[ ! -f $shots/scripts/$name.txt ]]; then
        echo "screenshots.sh: README.md shows $png, but no docs/screenshots/scripts/$name.txt takes it" >&2
        missing=1
    fi
done < <(grep -o 'docs/screenshots/[^)]*\.png' "$root/README.md")
((missing == 0)) || exit 1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in "$shots"/scripts/*.txt; do
    name=$(basename "$script" .txt)
    read -ra options <<<"$(sed -n 's/^# options: //p' "$script")"
    echo "== $name ${options[*]}"
    # A profile of its own for each picture: its preferences and its data folder.
    "$program" --headless --width 1280 --height 720 --seed 1 --content "$root/content" \
        --profile "$work/$name" --script "$script" --screenshot-dir "$work/$name/out" \
        "${options[@]}"
    taken=$(ls "$work/$name/out" 2>/dev/null || true)
    if [[ $taken != "$name.png" ]]; then
        echo "screenshots.sh: $script wrote \"$taken\", expected exactly $name.png" >&2
        exit 1
    fi
    mv "$work/$name/out/$name.png" "$shots/$name.png"
done
echo "screenshots written to $shots"
