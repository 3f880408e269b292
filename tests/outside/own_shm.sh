# JACK keeps one table of eight servers for the whole machine in /dev/shm,
# and a server that dies unannounced keeps its place there until the machine
# restarts: on a machine that ran many, no server starts. Where the system
# allows it, the test runs again in a mount namespace with a /dev/shm of its
# own, shared only by its display, JACK server and host.
# Sourced first by a test script, with no arguments of its own.
if [ -z "${DARURIV_OWN_SHM:-}" ] && command -v unshare >/dev/null; then
  export DARURIV_OWN_SHM=1
  if [ "$(id -u)" = 0 ]; then own_shm=(unshare --mount); else own_shm=(unshare --mount --map-root-user); fi
  if "${own_shm[@]}" sh -c 'mount -t tmpfs -o mode=1777 tmpfs /dev/shm' 2>/dev/null; then
    exec "${own_shm[@]}" sh -c 'mount -t tmpfs -o mode=1777 tmpfs /dev/shm && exec "$0" "$@"' "$0" "$@"
  fi
  echo "(no mount namespace here: JACK's servers share the machine's /dev/shm)"
fi
