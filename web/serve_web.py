#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a real server should (docs/web.md):

    python3 web/serve_web.py [BUILD_WEB_DIR] [--port N]      (make serve-web)

Each file goes out with its type; where the browser takes brotli or gzip and the build wrote a .br or
.gz copy beside the file (web/finish_page.py), that copy is sent with its Content-Encoding. The page, its
file list and the service worker are never cached; the files asked for by their checksum (?v=) are
cached for a year. The test (web/test_web.py) uses the same handler, and can make a file missing or
cut short to see how the page takes it.
"""
import argparse
import functools
import http.server
import os
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
NEVER_CACHED = {"wickwater.html", "wickwater-files.json", "sw.js", "wickwater.webmanifest", ""}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Set by a test: names answered with 404, names cut to half their length (the connection then closes),
    # names whose answer waits while they are in the set (at most two minutes).
    missing = set()
    cut = set()
    held = set()

    def __init__(self, *args, directory=None, **kwargs):
        self.root = directory
        super().__init__(*args, **kwargs)

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        url = urllib.parse.urlsplit(self.path)
        name = urllib.parse.unquote(url.path).lstrip("/") or "wickwater.html"
        path = os.path.realpath(os.path.join(self.root, name))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path) or \
                os.path.basename(name) in self.missing:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if send_body:
                self.wfile.write(body)
            return
        end = time.time() + 120
        while os.path.basename(name) in self.held and time.time() < end:
            time.sleep(0.05)
        accepts = self.headers.get("Accept-Encoding", "")
        sent, encoding = path, None
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if enc in accepts and os.path.isfile(path + ext) and os.path.basename(name) not in self.cut:
                sent, encoding = path + ext, enc
                break
        size = os.path.getsize(sent)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        if os.path.basename(name) in NEVER_CACHED:
            self.send_header("Cache-Control", "no-cache")
        elif "v=" in url.query:
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        cut = os.path.basename(name) in self.cut
        if cut:
            self.send_header("Connection", "close")
        self.end_headers()
        if not send_body:
            return
        with open(sent, "rb") as f:
            if cut:
                self.wfile.write(f.read(size // 2))
                self.close_connection = True
                return
            while True:
                block = f.read(1 << 16)
                if not block:
                    break
                self.wfile.write(block)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that drops a connection (a reload, a closed tab, a cut download) is no error here.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def serve(folder, port=0):
    """Starts serving folder on 127.0.0.1 in a background thread; returns the server (its port is
    server.server_address[1])."""
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build-web")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "wickwater.html")):
        raise SystemExit(f"serve_web.py: {args.folder}/wickwater.html is missing; build it with make web")
    server = Server(("127.0.0.1", args.port), functools.partial(Handler, directory=os.path.abspath(args.folder)))
    print(f"serving {args.folder} on http://127.0.0.1:{args.port}/wickwater.html (Ctrl+C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
