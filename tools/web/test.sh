#!/usr/bin/env bash
# Tests a web build (tools/web/build.sh OUT): one story of the headless
# autoplay under Node, then the page in headless Chromium, served by
# tools/web/serve.py on a free port with a fresh browser profile:
#   1. the bot plays a story to its summary line, in the page's data folder;
#   2. a second start in the same profile reads that save, and its home
#      screen renders (a screenshot, OUT/test-home.png, not one flat colour).
# Prints the figures (start to first frame, transfer, frame rate).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "${1:?usage: tools/web/test.sh OUT}" && pwd)
[ -f "$out/streamer.html" ] || { echo "web test: no streamer.html in $out" >&2; exit 1; }
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

echo "== web: one story of the headless autoplay under Node"
(cd "$out" && node --no-experimental-fetch streamer.js --headless --autoplay --stories 1 --seed 1) | tee "$work/node.log"
grep -q "^Autoplay: 1 of 1 stories played" "$work/node.log" || { echo "web test: the Node run did not play its story" >&2; exit 1; }

echo "== web: the page in headless Chromium"
python3 "$here/serve.py" "$out" 0 >"$work/serve.log" 2>&1 &
server=$!
for _ in $(seq 100); do grep -q "^Serving" "$work/serve.log" && break; sleep 0.1; done
page=$(sed -n 's/^Serving .* at \(http:[^ ]*\)$/\1/p' "$work/serve.log")
[ -n "$page" ] || { cat "$work/serve.log" >&2; exit 1; }
browse() { node --experimental-websocket --no-warnings "$here/browser.mjs" "$@"; }
data=/home/web_user/.local/share/streamer
browse story "$page?autoplay&stories=1&seed=1&verbose&data-dir=$data" "$work/profile" | tee "$work/first.log"
if grep -q "Reading save data from disk" "$work/first.log"; then
  echo "web test: the fresh profile already had a save" >&2
  exit 1
fi
browse home "$page?verbose" "$work/profile" "$out/test-home.png" | tee "$work/second.log"
grep -q "Reading save data from disk" "$work/second.log" || { echo "web test: the second start did not read the save" >&2; exit 1; }
echo "web test passed"
