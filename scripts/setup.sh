#!/bin/sh
# Installs the dependencies, builds the plug-in and installs the bundle into ~/.vst
# (or into the folder given as the first argument).
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
DEST="${1:-$HOME/.vst}"
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBONGROVE_INSTALL_DIR="$DEST"
cmake --build "$ROOT/build" -j"$(nproc)"
cmake --install "$ROOT/build"
echo "Installed bongrove.vst into $DEST"
