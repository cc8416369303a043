#!/bin/sh
# Installs the dependencies, builds the plug-in and installs the bundle into ~/.vst
# (or into the folder given as the first argument, e.g. /usr/local/lib/vst).
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/deps.sh"
DEST="${1:-$HOME/.vst}"
# A relative folder is taken from where the script was started, not from the build folder.
case "$DEST" in
    /*) ;;
    *) DEST="$(pwd)/$DEST" ;;
esac
cmake -S "$ROOT" -B "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DBONGROVE_INSTALL_DIR="$DEST"
cmake --build "$ROOT/build" -j"$(nproc)"

# A system folder such as /usr/local/lib/vst is installed into through sudo; the build stays the user's.
existing="$DEST"
while [ ! -e "$existing" ]; do existing="$(dirname "$existing")"; done
if [ -w "$existing" ] || [ "$(id -u)" -eq 0 ]; then
    cmake --install "$ROOT/build"
else
    echo "$existing is not writable: installing through sudo"
    sudo cmake --install "$ROOT/build"
fi
echo "Installed bongrove.vst into $DEST"
