#!/usr/bin/env bash
# Installs everything the game needs to build, run and test on Debian 12.
# As a normal user it runs itself again through sudo; as root (a fresh
# container has no sudo) it installs directly.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then exec sudo "$0" "$@"; fi
  echo "install-deps: run as root or install sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config git ca-certificates python3 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libglm-dev libgl1-mesa-dri libegl-dev libgles-dev xvfb \
  fonts-wqy-microhei fonts-noto-color-emoji \
  librecast-dev libbullet-dev libtweeny-dev nlohmann-json3-dev libcli11-dev libfmt-dev \
  libcurl4-openssl-dev clang-14 libclang-rt-14-dev clang-format-14 graphviz
