#!/bin/sh
# Runs the game with the profile's app data folder read-only for it alone: a bind mount in a
# private mount namespace when run as root (whom file modes do not stop), the folder's modes
# otherwise. Exits 77 (skipped) when the machine allows neither.
# read-only-data.sh PROFILE GAME ARGS...
profile=$1
shift
if [ "$(id -u)" = 0 ]; then
  command -v unshare >/dev/null || exit 77
  unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1"' sh "$profile/data" 2>/dev/null || exit 77
  exec unshare -m sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' sh "$profile/data" "$@"
fi
chmod a-w "$profile/data" || exit 77
"$@"
rc=$?
chmod u+w "$profile/data"
exit $rc
