#!/usr/bin/env bash
# Usage: stops_on_signal.sh BINARY SIGNAL PROFILE-DIR. Starts the windowed game (inside a display),
# sends SIGNAL once it runs, and passes when the game ends by itself with exit code 0 and its summary.
set -u
bin=$1 sig=$2 profile=$3
rm -rf "$profile"
out=$(mktemp)
"$bin" --profile "$profile" >"$out" 2>&1 &
pid=$!
sleep 2
kill -"$sig" "$pid"
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "still running 10 s after SIG$sig"
  cat "$out"
  exit 1
fi
wait "$pid"
rc=$?
cat "$out"
summary=$(grep -c '"frames":' "$out")
rm -f "$out"
[[ $rc -eq 0 ]] || { echo "exit code $rc after SIG$sig"; exit 1; }
[[ $summary -eq 1 ]] || { echo "no frame summary after SIG$sig"; exit 1; }
