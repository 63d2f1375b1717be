#!/usr/bin/env python3
"""Finishes the page after emcc has linked it: the list of its files, the service worker, the manifest and
icons, and a brotli and a gzip copy beside every file a server sends.

    python3 web/finish_page.py BUILD_WEB_DIR WEB_SOURCE_DIR ICON_SVG

wickwater-files.json names the release (the checksum of the game's files) and each file's size and
SHA-256; the page fetches the files by checksum and checks them on arrival. sw.js is web/sw.js with the
release written in. A file whose compressed copies are newer than it is not compressed again, so a
second run with nothing changed costs a few checksums.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

PAGE_FILES = ["wickwater.html", "wickwater-files.json", "sw.js", "wickwater.webmanifest"]
# The page's helper (the level check and the generator in a worker): listed apart from the game's files,
# since the page fetches it only when a check or a day's puzzle is wanted, and the service worker keeps it
# once fetched instead of downloading it on install.
HELPER_FILES = ["wickwater-helper-worker.js", "wickwater-helper.js", "wickwater-helper.wasm"]


def game_files(out):
    """The code, the start's package, the index of the package's parts and the parts it names."""
    with open(os.path.join(out, "wickwater-parts.json")) as f:
        parts = [p["file"] for p in json.load(f)["parts"]]
    return ["wickwater.js", "wickwater.wasm", "wickwater.data", "wickwater-parts.json"] + parts


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def write_if_changed(path, text):
    data = text.encode()
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def fresh(copy, source):
    return os.path.exists(copy) and os.path.getmtime(copy) >= os.path.getmtime(source)


def compress(path):
    if not fresh(path + ".gz", path):
        with open(path, "rb") as f, gzip.open(path + ".gz.tmp", "wb", compresslevel=9) as out:
            shutil.copyfileobj(f, out)
        os.replace(path + ".gz.tmp", path + ".gz")
    if not fresh(path + ".br", path):
        brotli = shutil.which("brotli")
        if not brotli:
            sys.exit("finish_page.py: the brotli program is missing (apt-get install brotli)")
        subprocess.run([brotli, "-f", "-q", "11", "-o", path + ".br.tmp", path], check=True)
        os.utime(path + ".br.tmp")  # brotli gives the copy its source's time in whole seconds: older than it
        os.replace(path + ".br.tmp", path + ".br")


def main():
    out, web, icon = sys.argv[1], sys.argv[2], sys.argv[3]
    files = {}
    names = game_files(out)
    for name in names:
        p = os.path.join(out, name)
        files[name] = {"size": os.path.getsize(p), "sha256": sha256(p)}
    with open(os.path.join(web, "helper-worker.js")) as f:
        write_if_changed(os.path.join(out, "wickwater-helper-worker.js"), f.read())
    helper = {}
    for name in HELPER_FILES:
        p = os.path.join(out, name)
        helper[name] = {"size": os.path.getsize(p), "sha256": sha256(p)}
    release = hashlib.sha256("".join([files[n]["sha256"] for n in names] +
                                     [helper[n]["sha256"] for n in HELPER_FILES]).encode()).hexdigest()[:16]
    write_if_changed(os.path.join(out, "wickwater-files.json"),
                     json.dumps({"release": release, "files": files, "helper": helper}, indent=1, sort_keys=True) + "\n")
    with open(os.path.join(web, "sw.js")) as f:
        write_if_changed(os.path.join(out, "sw.js"), f.read().replace("@RELEASE@", release))
    manifest = {
        "name": "Wickwater",
        "short_name": "Wickwater",
        "start_url": "wickwater.html",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#163a52",
        "theme_color": "#163a52",
        "icons": [{"src": f"icons/icon-{n}.png", "sizes": f"{n}x{n}", "type": "image/png", "purpose": "any"}
                  for n in (192, 512)],
    }
    write_if_changed(os.path.join(out, "wickwater.webmanifest"), json.dumps(manifest, indent=1) + "\n")
    os.makedirs(os.path.join(out, "icons"), exist_ok=True)
    for n in (192, 512):
        png = os.path.join(out, "icons", f"icon-{n}.png")
        if not fresh(png, icon):
            subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-o", png, icon], check=True)
    for name in PAGE_FILES + names + HELPER_FILES:
        compress(os.path.join(out, name))


if __name__ == "__main__":
    main()
