#!/usr/bin/env bash
# Runs a command without network: in a network namespace of its own (root, or where user
# namespaces are allowed), with only the loopback up, so that a build that reaches out fails.
# Usage: offline.sh COMMAND [ARGUMENT...]
set -euo pipefail
unshare -n true 2>/dev/null || { echo "offline.sh: unshare -n no funciona aquí" >&2; exit 1; }
exec unshare -n sh -c 'ip link set lo up 2>/dev/null || true; exec "$@"' sh "$@"
