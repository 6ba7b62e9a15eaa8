#!/usr/bin/env bash
# The gallery: plays tools/gallery.script in a window on a fresh save and
# writes a picture of every screen to docs/screens/ (linked from the README).
#
#   bash tools/gallery.sh [BUILD_FOLDER]    # default: build
#
# Without a display the window opens under SDL's offscreen driver (software
# GL), as the window tests run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$root/${1:-build}" && pwd)
out="$root/docs/screens"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$out"
"$build/bin/streamer" --dev --no-watch --script "$root/tools/gallery.script" --window 432x768 \
  --data-dir "$data" --frames 30000
ls -l "$out"
