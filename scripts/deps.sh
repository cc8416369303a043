#!/bin/sh
# Installs the packages that building and testing the plug-in need on Debian 12.
set -eu
PACKAGES="build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcairo2-dev libfontconfig-dev libx11-dev libxtst-dev
  libstk-dev fonts-liberation fonts-dejavu-core
  xvfb xauth x11-utils"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $PACKAGES
