#!/bin/sh
# Runs the game with FOLDER read-only for it alone: a bind mount in a private mount namespace when
# run as root (whom file modes do not stop), the folder's modes otherwise. Exits 77 (skipped) when
# the machine allows neither.
# read-only.sh FOLDER GAME ARGS...
folder=$1
shift
if [ "$(id -u)" = 0 ]; then
  command -v unshare >/dev/null || exit 77
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"' sh "$folder" 2>/dev/null || exit 77
  exec unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$folder" "$@"
fi
chmod -R a-w "$folder" || exit 77
"$@"
rc=$?
chmod -R u+w "$folder"
exit $rc
