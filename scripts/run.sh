#!/usr/bin/env bash
# Sets up, builds and starts the task manager in the default data folder (or in DOLVAN_DATA).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${DOLVAN_DATA:-}" ] && [ -z "${HOME:-}" ]; then
  echo "run.sh: HOME is not set, so there is no default data folder;" \
       "name one with DOLVAN_DATA=/path/to/folder" >&2
  exit 2
fi
bash "$root/scripts/setup.sh"
data=${DOLVAN_DATA:-$HOME/.local/share/dolvan}
mkdir -p "$data"
# Without a home folder the settings live in the data folder too.
if [ -z "${HOME:-}" ] && [ -z "${XDG_CONFIG_HOME:-}" ]; then
  export XDG_CONFIG_HOME="$data/.config"
fi
cd "$data"
exec "$root/build/taskmgr/${DOLVAN_PROGRAM:-dolvan-i}" "$@"
