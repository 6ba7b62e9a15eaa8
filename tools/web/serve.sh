#!/usr/bin/env bash
# Serves a web build (tools/web/build.sh OUT) on 127.0.0.1 with the
# cross-origin isolation headers the game's threads need:
#   tools/web/serve.sh OUT [PORT]     then open http://127.0.0.1:PORT/streamer.html
set -euo pipefail
exec python3 "$(dirname "$0")/serve.py" "${1:?usage: tools/web/serve.sh OUT [PORT]}" "${2:-8080}"
