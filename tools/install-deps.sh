#!/usr/bin/env bash
# Installs everything the game needs to build, run and test on Debian 12.
# Run as root (or through sudo).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config git ca-certificates python3 \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libglm-dev libgl1-mesa-dri libegl-dev libgles-dev xvfb \
  fonts-wqy-microhei fonts-noto-color-emoji \
  librecast-dev libbullet-dev libtweeny-dev nlohmann-json3-dev libcli11-dev libfmt-dev \
  libcurl4-openssl-dev clang-14 libclang-rt-14-dev
