#!/usr/bin/env python3
"""A local promotion server for development and tests, on a loopback address only.

Serves the list (POST /utm, the form the game sends) and the media of a folder
(GET /media/<name>), with "{base}" in the folder's list.json replaced by the server's address:

    python3 tools/promo/make_media.py                  # once: the pictures, videos and list
    python3 tools/promo/promo_server.py --port 8765 &
    build/bin/trailhead --promo-url http://127.0.0.1:8765/utm

It can be told to misbehave (--misbehave KIND): close (no answer), stall (hold the connection),
ratelimit (the "Too Many Requests" page), badjson, huge (a list past the game's bound), redirect
(the media redirects to a file: address), slow (each answer a second late). It stops by itself
after --lifetime seconds (default 1800) and serves at most --max-requests requests.
"""
import argparse
import http.server
import json
import pathlib
import sys
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
KINDS = ("close", "stall", "ratelimit", "badjson", "huge", "redirect", "slow")


def make_handler(folder, misbehave, base, counter):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            sys.stderr.write("promo server: " + fmt % args + "\n")

        def reply(self, status, body, kind="application/octet-stream", headers=()):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            for k, v in headers:
                self.send_header(k, v)
            self.end_headers()
            self.wfile.write(body)

        def misbehaved(self):
            counter["n"] += 1
            if misbehave == "slow":
                time.sleep(1)
            if misbehave == "close":
                self.close_connection = True
                return True
            if misbehave == "stall":
                time.sleep(30)
                self.close_connection = True
                return True
            return False

        def do_POST(self):
            length = min(int(self.headers.get("Content-Length", "0") or 0), 65536)
            form = self.rfile.read(length).decode("utf-8", "replace")
            sys.stderr.write(f"promo server: form {form!r}, Authorization "
                             f"{'set' if self.headers.get('Authorization') else 'empty'}\n")
            if self.path.split("?")[0] != "/utm":
                return self.reply(404, b"not here", "text/plain")
            if self.misbehaved():
                return
            if misbehave == "ratelimit":
                page = b"<html><head><title>Too Many Requests</title></head><body>Wait.</body></html>"
                return self.reply(429, page, "text/html")
            if misbehave == "badjson":
                return self.reply(200, b'{"UTM_Data": [', "application/json")
            if misbehave == "huge":
                return self.reply(200, b" " * (300 * 1024), "application/json")
            text = (folder / "list.json").read_text().replace("{base}", base)
            return self.reply(200, text.encode(), "application/json")

        def do_GET(self):
            if self.misbehaved():
                return
            parts = self.path.split("?")[0].split("/")
            if len(parts) != 3 or parts[1] != "media" or parts[2] in ("", ".", ".."):
                return self.reply(404, b"not here", "text/plain")
            if misbehave == "redirect":
                return self.reply(302, b"", headers=[("Location", "file:///etc/passwd")])
            path = folder / parts[2]
            if not path.is_file():
                return self.reply(404, b"not here", "text/plain")
            kind = "image/png" if path.suffix == ".png" else "video/mp4"
            return self.reply(200, path.read_bytes(), kind)

    return Handler


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--port", type=int, default=0, help="0: any free port (printed)")
    ap.add_argument("--folder", default=str(HERE / "media"))
    ap.add_argument("--misbehave", choices=KINDS)
    ap.add_argument("--lifetime", type=float, default=1800)
    ap.add_argument("--max-requests", type=int, default=10000)
    args = ap.parse_args()
    folder = pathlib.Path(args.folder)
    if not (folder / "list.json").is_file():
        sys.exit(f"promo server: {folder}/list.json is missing (run tools/promo/make_media.py)")
    counter = {"n": 0}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), None)
    base = f"http://127.0.0.1:{server.server_address[1]}"
    server.RequestHandlerClass = make_handler(folder, args.misbehave, base, counter)
    server.daemon_threads = True
    print(f"promo server: {base}/utm", flush=True)
    deadline = time.monotonic() + args.lifetime
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        while time.monotonic() < deadline and counter["n"] < args.max_requests:
            time.sleep(0.2)
    except KeyboardInterrupt:
        pass
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
