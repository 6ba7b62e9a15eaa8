#!/usr/bin/env python3
"""Serves a web build of the game on 127.0.0.1 with the headers its threads
need (cross-origin isolation: COOP and COEP), the right types for
WebAssembly, and the precompressed copies (.br, .gz) when the browser takes
them.

    serve.py FOLDER [PORT]     (PORT 8080 by default; 0 picks a free one)

Prints "Serving FOLDER at http://127.0.0.1:PORT/streamer.html" once it listens."""
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".html": "text/html; charset=utf-8",
         ".data": "application/octet-stream"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        # Only files of the folder itself, by plain names: no listing, no subfolders.
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "streamer.html"
        if "/" in name or "\\" in name or name.startswith(".") or not os.path.isfile(os.path.join(self.directory, name)):
            self.send_error(404, "Not found")
            return None
        path = os.path.join(self.directory, name)
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for suffix, token in ((".br", "br"), (".gz", "gzip")):
            if token in accepted and os.path.isfile(path + suffix):
                path, encoding = path + suffix, token
                break
        try:
            f = open(path, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def log_message(self, format, *args):
        if os.environ.get("STREAMER_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    if len(sys.argv) < 2 or not os.path.isdir(sys.argv[1]):
        sys.exit(__doc__)
    folder = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"Serving {folder} at http://127.0.0.1:{server.server_address[1]}/streamer.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
