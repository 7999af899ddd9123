#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and builds everything into build/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
packages=(qt6-base-dev libsqlite3-dev libboost-context1.81-dev fonts-liberation2 cmake g++ ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y "${missing[@]}"
  fi
fi
jobs=$(nproc 2>/dev/null || echo 4)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
