#!/usr/bin/env bash
# Installs what the web build and its test need from Debian: Emscripten, the
# header-only libraries, fonttools' subsetter, Chromium, and the means to
# fetch source packages (a deb-src line for each configured mirror, dpkg-dev).
# As a normal user it runs itself again through sudo.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then exec sudo "$0" "$@"; fi
  echo "web setup: run as root or install sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
wanted=(emscripten dpkg-dev fonttools chromium cmake ca-certificates python3
  nlohmann-json3-dev libcli11-dev libglm-dev libtweeny-dev libfmt-dev)

# deb-src beside every deb line of the configured mirrors (one-line and deb822 lists).
srclist=/etc/apt/sources.list.d/streamer-web-src.list
added=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  {
    [ -f /etc/apt/sources.list ] && sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      # One deb-src line per stanza: its URIs, Suites and Components.
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && uris != "")
            for (i = 1; i <= split(uris, u, " "); i++)
              for (j = 1; j <= split(suites, s, " "); j++)
                printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[i], s[j], comps
          types = uris = suites = comps = signed = ""
        }
        /^[ \t]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
        /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
        END { flush() }' "$f"
    done
  } >"$srclist"
  added=1
fi
missing=()
for p in "${wanted[@]}"; do dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p"); done
if [ "$added" = 1 ] || [ ${#missing[@]} -gt 0 ] || ! apt-get source --print-uris zlib >/dev/null 2>&1; then
  apt-get -o DPkg::Lock::Timeout=900 update
fi
if [ ${#missing[@]} -gt 0 ]; then
  apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
