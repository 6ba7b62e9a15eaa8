#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2 and its companions, their
# font and picture libraries, Bullet) for WebAssembly from Debian's source
# packages, once: they land in a cache folder outside the clone named after
# the source versions, and later builds reuse them. Prints the folder (the
# install prefix) on its last line.
#
#   tools/web/libraries.sh            (JOBS=4 by default)
#   STREAMER_WEB_CACHE=DIR            where the prefixes live (~/.cache/streamer-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
cache=${STREAMER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/streamer-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

packages=(zlib libpng1.6 freetype harfbuzz libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer bullet)

# Each source package at the newest version the mirror serves (an index may
# name a version whose files it does not have), kept in the cache.
sources=$cache/sources
mkdir -p "$sources"
fetch() { # package -> the .dsc it is built from
  local p=$1 v
  for v in $(apt-cache showsrc --only-source "$p" | sed -n 's/^Version: //p' | sort -u -r -V); do
    local dsc=$sources/${p}_${v#*:}.dsc got=$sources/${p}_${v#*:}.fetched
    if [ -f "$got" ] || (cd "$sources" && apt-get source --download-only "$p=$v" >/dev/null 2>&1 && touch "$got"); then
      echo "$dsc"
      return 0
    fi
  done
  echo "libraries: no source package '$p' could be fetched (is a deb-src line configured?)" >&2
  return 1
}
dscs=()
for p in "${packages[@]}"; do dscs+=("$(fetch "$p")"); done
# The folder is named after the source versions; inside it each library
# keeps a stamp of its recipe and of those before it, so a changed recipe
# builds again only that library and the ones after it.
key=$(printf '%s\n' "${dscs[@]##*/}" | sha256sum | cut -c1-16)
prefix=$cache/$key
mkdir -p "$prefix"
work=""
cleanup() { if [ -n "$work" ]; then rm -rf "$work"; fi; }
trap cleanup EXIT
log=""
unpack() { # source package: unpacks it (once) and sets $source to its folder
  if [ -z "$work" ]; then
    work=$(mktemp -d)
    log=$work/build.log
    echo "libraries: building into $prefix (log $log)" >&2
  fi
  local dsc
  for dsc in "${dscs[@]}"; do
    case "${dsc##*/}" in "$1"_*) ;; *) continue ;; esac
    if [ ! -d "$work/src-$1" ]; then
      dpkg-source --no-check -x "$dsc" "$work/src-$1" >>"$log" 2>&1 || { tail -20 "$log" >&2; exit 1; }
    fi
    source=$work/src-$1
    return 0
  done
  echo "libraries: no source for $1" >&2
  exit 1
}
chain=""
# step NAME RECIPE...: true when NAME must be built (its stamp differs).
step() {
  chain=$(printf '%s\n' "$chain" "$@" | sha256sum | cut -c1-16)
  current=$1
  [ "$(cat "$prefix/.built-$1" 2>/dev/null)" != "$chain" ]
}
built() { echo "$chain" >"$prefix/.built-$current"; }
fail() { tail -40 "$log" >&2; exit 1; }

# The optimisation goes in the Release flags only: CMake's checks (hundreds
# for SDL2, each a program linked) then link unoptimised, several times
# faster, and the libraries themselves still build at -O3.
flags="-pthread" optimise="-O3 -DNDEBUG"
# [prepare=SHELL-COMMAND] cmake_lib PACKAGE NAME CMAKE-OPTIONS...
# (the command runs in the unpacked source before it is configured)
cmake_lib() {
  local package=$1 name=$2
  shift 2
  step "$name" "$flags" "$optimise" ${prepare:+"$prepare"} "$@" || return 0
  unpack "$package"
  echo "libraries: $name" >&2
  if [ -n "${prepare:-}" ]; then (cd "$source" && eval "$prepare") >>"$log" 2>&1 || fail; fi
  emcmake cmake -S "$source" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_RELEASE="$optimise" \
    -DCMAKE_CXX_FLAGS_RELEASE="$optimise" -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1 || fail
  cmake --build "$work/build-$name" -j"$jobs" >>"$log" 2>&1 || fail
  cmake --install "$work/build-$name" >>"$log" 2>&1 || fail
  built
}

# zlib's CMake does not run on Debian's tarball; its own configure does.
if step zlib "$optimise $flags" configure --static; then
  echo "libraries: zlib" >&2
  unpack zlib
  (cd "$source" && CFLAGS="$optimise $flags" emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j"$jobs" libz.a && emmake make install) >>"$log" 2>&1 || fail
  built
fi

cmake_lib libpng1.6 png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DM_LIBRARY=
# Freetype with PNG (the colour emoji are PNG pictures); harfbuzz on top of it.
cmake_lib freetype freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_REQUIRE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"
cmake_lib harfbuzz harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
cmake_lib libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON \
  -DSDL_THREADS=ON
cmake_lib libsdl2-ttf sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake_lib libsdl2-mixer sdl2_mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_WAVPACK=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
# Only the parts the game links: not the soft bodies or inverse dynamics.
prepare="sed -i 's/BulletInverseDynamics BulletSoftBody //' src/CMakeLists.txt" \
  cmake_lib bullet bullet -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
  -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON
# libpng linked in, not opened at run time (a web page cannot open libraries).
cmake_lib libsdl2-image sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"

[ -z "$work" ] || echo "libraries: done" >&2
echo "$prefix"
