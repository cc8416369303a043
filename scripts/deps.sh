#!/bin/sh
# Installs what building and testing the plug-in need on Debian 12: the Debian packages, and the
# editor's font (Montserrat Medium, SIL Open Font License 1.1) from its npm package into
# third_party/montserrat/. Safe to run again: installed packages and a font with the right hashes
# are left alone, so a second run does no network access at all.
set -eu
ROOT="$(cd "$(dirname "$0")/.." && pwd)"

PACKAGES="build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcairo2-dev libfreetype-dev libpng-dev libfontconfig-dev libx11-dev libxtst-dev
  libstk-dev libjack-jackd2-dev libsoxr-dev fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils"
# STK's audio back ends take either JACK's development files; without a choice apt takes the JACK 1
# ones, whose library conflicts with the JACK 2 library that Ardour and Qtractor need, and would remove
# those hosts. Naming JACK 2's files keeps them.
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# One query for all packages: apt runs only when one of them is not installed.
wanted=0
for p in $PACKAGES; do wanted=$((wanted + 1)); done
# shellcheck disable=SC2086
installed="$(dpkg-query -W -f='${Status}\n' $PACKAGES 2>/dev/null | grep -c "ok installed" || true)"
missing=""
if [ "$installed" -ne "$wanted" ]; then missing="$PACKAGES"; fi
# The font comes from the npm registry; Debian's npm brings the client when none is there.
if ! command -v npm >/dev/null 2>&1; then missing="$missing npm"; fi
if [ -n "$missing" ]; then
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# --- the editor's font -----------------------------------------------------------------------------
FONT_PACKAGE="@expo-google-fonts/montserrat@0.4.2"
FONT_MEMBER="package/500Medium/Montserrat_500Medium.ttf"
LICENSE_MEMBER="package/LICENSE_FONT"
# The pinned SHA-256 of each file, as sha256sum writes them; cmake/font.cmake reads the same file.
FONT_HASHES="$ROOT/cmake/font.sha256"
pinned_hash() {
    pin="$(sed -n "s/^\([0-9a-f]\{64\}\)  $1\$/\1/p" "$FONT_HASHES")"
    if [ -z "$pin" ]; then
        echo "deps.sh: $FONT_HASHES holds no hash for $1" >&2
        exit 1
    fi
    echo "$pin"
}
FONT_SHA256="$(pinned_hash Montserrat-Medium.ttf)"
LICENSE_SHA256="$(pinned_hash Montserrat-OFL.txt)"
TARBALL_SHA256="$(pinned_hash expo-google-fonts-montserrat-0.4.2.tgz)"
FONT_DIR="$ROOT/third_party/montserrat"
FONT_FILE="$FONT_DIR/Montserrat-Medium.ttf"
LICENSE_FILE="$FONT_DIR/Montserrat-OFL.txt"

# True when the path is a regular file (not a link) with the given SHA-256.
has_hash() {
    [ -f "$1" ] && [ ! -L "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]
}

if has_hash "$FONT_FILE" "$FONT_SHA256" && has_hash "$LICENSE_FILE" "$LICENSE_SHA256"; then
    exit 0
fi

SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT INT TERM
echo "Fetching the Montserrat font ($FONT_PACKAGE) with npm"
# npm pack only downloads the package's tarball: nothing is installed and no script runs.
(cd "$SCRATCH" && npm pack --ignore-scripts --silent "$FONT_PACKAGE" >/dev/null)
TARBALL="$(find "$SCRATCH" -maxdepth 1 -type f -name '*.tgz' | head -n 1)"
if [ -z "$TARBALL" ]; then
    echo "deps.sh: npm pack $FONT_PACKAGE produced no tarball" >&2
    exit 1
fi
if ! has_hash "$TARBALL" "$TARBALL_SHA256"; then
    echo "deps.sh: the tarball of $FONT_PACKAGE has an unexpected SHA-256; not installing it" >&2
    exit 1
fi
mkdir "$SCRATCH/x"
tar -xzf "$TARBALL" -C "$SCRATCH/x" "$FONT_MEMBER" "$LICENSE_MEMBER"
if ! has_hash "$SCRATCH/x/$FONT_MEMBER" "$FONT_SHA256"; then
    echo "deps.sh: $FONT_MEMBER of $FONT_PACKAGE has an unexpected SHA-256; not installing it" >&2
    exit 1
fi
if ! has_hash "$SCRATCH/x/$LICENSE_MEMBER" "$LICENSE_SHA256"; then
    echo "deps.sh: $LICENSE_MEMBER of $FONT_PACKAGE has an unexpected SHA-256; not installing it" >&2
    exit 1
fi
mkdir -p "$FONT_DIR"
rm -f "$FONT_FILE" "$LICENSE_FILE"
cp "$SCRATCH/x/$FONT_MEMBER" "$FONT_FILE"
cp "$SCRATCH/x/$LICENSE_MEMBER" "$LICENSE_FILE"
chmod 0644 "$FONT_FILE" "$LICENSE_FILE"
echo "Installed $FONT_FILE and $LICENSE_FILE"
