#!/usr/bin/env bash
# Renders every scene of the game in a window (a virtual X server when there is no display) and
# lays the screenshots out on one contact sheet PNG, each labelled with its scene's name.
# Usage: scripts/contact_sheet.sh [OUTPUT.png]   (needs a release build and ImageMagick's convert)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/release/src/app/fieldstrip"
out="$(realpath -m "${1:-contact-sheet.png}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
[ -x "$game" ] || { echo "build the release preset first ($game missing)" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 1; }

# One scenario: load each scene of the build list in turn, let it settle, screenshot it.
names=()
while IFS= read -r name; do names+=("$name"); done < <(
  sed -n 's/.*"name": *"\([^"]*\)".*/\1/p' "$root/assets/scenes/build.json")
script="$work/sheet.scenario"
# Today's reward counts as collected, so its pop-up does not cover every scene (the tick count of
# the local civil time since the year 1, as the game keeps it).
zone="$(date +%z)"
offset=$(( (10#${zone:1:2} * 3600 + 10#${zone:3:2} * 60) * (${zone:0:1}1) ))
ticks=$(( ($(date +%s) + offset + 719162 * 86400) * 10000000 ))
printf 'set pref LastRewardTime "%s"\n' "$ticks" > "$script"
for i in "${!names[@]}"; do
  printf 'load #%d\nseconds 1\nscreenshot %s/%02d.png\n' "$i" "$work" "$i" >> "$script"
done
run=("$game" --assets "$root/assets" --profile "$work/profile" --scenario "$script")
if [ -z "${DISPLAY:-}" ]; then run=(xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"); fi
"${run[@]}" > "$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }

# Tiles of 480 x 270 with the name underneath, four to a row.
tiles=()
for i in "${!names[@]}"; do
  tile="$work/tile-$(printf %02d "$i").png"
  convert "$work/$(printf %02d "$i").png" -resize 480x270 -background '#1b1d22' -fill '#e8e8e8' \
    -font DejaVu-Sans -pointsize 18 label:"${names[$i]}" -gravity center -append \
    -bordercolor '#1b1d22' -border 6 "$tile"
  tiles+=("$tile")
done
rows=()
for ((i = 0; i < ${#tiles[@]}; i += 4)); do
  row="$work/row-$i.png"
  convert "${tiles[@]:i:4}" -background '#1b1d22' +append "$row"
  rows+=("$row")
done
convert "${rows[@]}" -background '#1b1d22' -gravity west -append "$out"
echo "wrote $out (${#names[@]} scenes)"
