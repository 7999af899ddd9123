#!/usr/bin/env bash
# Sets up, builds and starts the task manager in the default data folder (or in DOLVAN_DATA).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
data=${DOLVAN_DATA:-$HOME/.local/share/dolvan}
mkdir -p "$data"
cd "$data"
exec "$root/build/taskmgr/${DOLVAN_PROGRAM:-dolvan-i}" "$@"
