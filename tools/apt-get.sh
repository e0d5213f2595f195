#!/usr/bin/env bash
# Runs apt-get (through sudo when not root) and waits, up to 10 minutes, while another apt or dpkg process
# holds the package lock, as on a shared machine, instead of failing at once.
#
#   tools/apt-get.sh update -qq
#   tools/apt-get.sh install -y -qq --no-install-recommends PACKAGE...
set -euo pipefail

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
wait_seconds=600

# apt waits for dpkg's locks when given DPkg::Lock::Timeout. The lock on the package lists, which
# `apt-get update` takes, it does not wait for: that one is tried again while it is held.
deadline=$((SECONDS + wait_seconds))
while true; do
    errors="$(mktemp)"
    status=0
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" \
        2>"$errors" || status=$?
    cat "$errors" >&2
    if ((status == 0)) || ! grep -q 'Could not get lock' "$errors" || ((SECONDS >= deadline)); then
        rm -f "$errors"
        exit "$status"
    fi
    rm -f "$errors"
    echo "apt-get: another process holds the package lock; trying again in 5 s" >&2
    sleep 5
done
