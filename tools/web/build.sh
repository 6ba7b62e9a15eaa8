#!/usr/bin/env bash
# Builds the game for web browsers into OUT: streamer.html with its script,
# WebAssembly, worker and packed content, each also compressed (.br, .gz)
# for tools/web/serve.sh.
#
#   tools/web/build.sh OUT        (JOBS=4 by default)
#
# Installs what it needs from Debian (tools/web/setup.sh), builds the
# libraries once into ~/.cache/streamer-web (tools/web/libraries.sh), cuts
# the fonts to the characters the game uses, then builds the program
# `streamer` with the CMake preset `web` through emcmake.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: tools/web/build.sh OUT}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export JOBS=${JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cache=${STREAMER_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/streamer-web}
export STREAMER_WEB_CACHE=$cache

bash "$root/tools/web/setup.sh"
prefix=$(bash "$root/tools/web/libraries.sh" | tail -1)

# The fonts, cut once for each state of the content and sources.
main_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
emoji_font=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
fonts_key=$( (cat "$root/tools/web/subset_fonts.py"; sha256sum "$main_font" "$emoji_font"
  cd "$root" && git ls-files -s content engine game app 2>/dev/null || find content engine game app -type f | sort | xargs cat) |
  sha256sum | cut -c1-16)
fonts=$cache/fonts-$fonts_key
if [ ! -f "$fonts/emoji.ttf" ]; then
  echo "web build: cutting the fonts" >&2
  python3 "$root/tools/web/subset_fonts.py" "$fonts.tmp" "$main_font" "$emoji_font" \
    "$root/content" "$root/engine" "$root/game" "$root/app"
  rm -rf "$fonts" && mv "$fonts.tmp" "$fonts"
fi

cd "$root"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake --preset web -DSTREAMER_WEB_PREFIX="$prefix" "${launcher[@]}" \
  -DSTREAMER_WEB_FONT_MAIN="$fonts/main.ttf" -DSTREAMER_WEB_FONT_EMOJI="$fonts/emoji.ttf" >/dev/null
cmake --build --preset web -j"$JOBS"

for f in streamer.html streamer.js streamer.wasm streamer.data streamer.worker.js; do
  cp "build-web/bin/$f" "$out/$f"
  gzip -9 -k -f "$out/$f"
  if command -v brotli >/dev/null; then brotli -f -q 9 -o "$out/$f.br" "$out/$f"; fi
done
total() { cat "$@" 2>/dev/null | wc -c; }
echo "web build: $out/streamer.html ($(($(total "$out"/streamer.{html,js,wasm,data,worker.js}) / 1024)) KiB," \
  "$(($(total "$out"/streamer.{html,js,wasm,data,worker.js}.br) / 1024)) KiB compressed)"
