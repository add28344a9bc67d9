#!/bin/sh
# A minute of tapping in the tap mode, played in a window by the game itself: the same way in from the
# gun scene, then 3600 frames with a tap every sixth frame (the gun fires, kicks, flashes and throws
# cases, hit effects burst, targets die and throw pickups, the magazine reloads). The run without the
# minute is timed too, and the difference over 3600 frames is the time of one frame (goal: 16.7 ms).
#   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" bench/rapidshot/tap_minute.sh [build/release]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/release}/src/app/fieldstrip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/enter.scenario" <<'END'
date 2026-03-01 09:00
frames 1
tap Canvas/AcceptPanel/NoButton
frames 2
load build 0 0
seconds 2
call LevelManager LevelManagerSim ExitToRapidshot
seconds 2
expect scene RapidshotScene
seed 4
END
cp "$work/enter.scenario" "$work/minute.scenario"
i=0
while [ $i -lt 600 ]; do
  # a touch is two frames (press, release); four more make six
  printf 'touch 300 360\nframes 4\n' >> "$work/minute.scenario"
  i=$((i + 1))
done
echo 'expect errors 0' >> "$work/minute.scenario"

run() {
  start=$(date +%s.%N)
  "$game" --assets "$root/assets" --profile "$work/profile-$1" --scenario "$work/$1.scenario" > "$work/$1.log" 2>&1 ||
    { cat "$work/$1.log" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
enter=$(run enter)
minute=$(run minute)
echo "{\"frames\":3600,\"taps\":600,\"enterSeconds\":$enter,\"withMinuteSeconds\":$minute,\"msPerFrame\":$(echo "scale=2; ($minute - $enter) * 1000 / 3600" | bc)}"
