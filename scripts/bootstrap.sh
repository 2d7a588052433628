#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with.
# Used by both README commands and by CI; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git python3
  libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev fonts-ipafont-gothic
  libtinyxml2-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libsndfile1-dev libvorbis-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  openjdk-17-jdk-headless
  xvfb xauth
)

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
