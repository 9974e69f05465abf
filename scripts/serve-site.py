#!/usr/bin/env python3
"""Serves a folder of static files on 127.0.0.1 until interrupted.

usage: serve-site.py FOLDER PORT

127.0.0.1 is a secure context to the browser, so the site's service worker registers. A file is
sent as the Brotli or gzip form the build wrote beside it (FILE.br, FILE.gz), the best one the
browser accepts (unless the file has changed since), with the file's own type; WebAssembly goes
out as application/wasm (the browser compiles it while it downloads). Every answer asks the
browser to check again (a file that has not changed is answered with 304), so a rebuilt site is
never shown stale. Each request is logged on stderr. Port 0 takes a free port; the first line
printed names the address.
"""
import email.utils
import functools
import http.server
import os
import sys

# The forms a file may have beside it, best first: (Content-Encoding, suffix).
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The codings an Accept-Encoding header accepts (a q of 0 refuses one)."""
    codings = set()
    for item in header.split(","):
        name, *params = [part.strip() for part in item.split(";")]
        refused = any(p.replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000") for p in params)
        if name and not refused:
            codings.add(name.lower())
    return codings


def fresh(form, path):
    """Whether the form exists and was written after its file (a file changed since is sent as
    it is)."""
    return os.path.isfile(form) and os.stat(form).st_mtime_ns >= os.stat(path).st_mtime_ns


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".woff2": "font/woff2"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?", 1)[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        codings = accepted(self.headers.get("Accept-Encoding", ""))
        for coding, suffix in ENCODINGS:
            if coding in codings and fresh(path + suffix, path):
                return self.send_form(path, path + suffix, coding)
        return super().send_head()

    def send_form(self, path, form, coding):
        file = open(form, "rb")
        stat = os.fstat(file.fileno())
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        if self.headers.get("If-Modified-Since") == modified:
            file.close()
            self.send_response(304)
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", coding)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.end_headers()
        return file


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = functools.partial(Handler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        port = server.server_address[1]
        print(f"Serving {folder} on http://127.0.0.1:{port}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
