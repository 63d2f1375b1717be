#!/usr/bin/env python3
"""Makes the page's asset package from the desktop build's (docs/web.md):

    python3 web/stage_package.py DESKTOP_PACKAGE STAGED BOOT_PACKAGE MAIN_BLOB

The same files, smaller for a download:
- no half-size copies of pictures ("name@half.png"): the page draws at the device's pixels, where a
  phone wants the full pictures;
- the font cut to the characters the game's texts use (every character of its dictionary, tables,
  prefabs and scenes) and the commonest Chinese characters, for names a player types (fontTools);
- sounds as Ogg Vorbis (sox), under their own names: the mixer knows a sound by its first bytes;
- pictures in at most 256 colours where that keeps them at pngquant's quality of 80 or more (the flat art
  almost always does; a picture that would lose more, or not get smaller, stays as it is).
Only what changed is made again; files gone from the desktop package go from the page's too.

The staged package is then split in two. BOOT_PACKAGE holds what the game needs up to the end of its
loading view (the version list, the launch scene and its pictures, the font, the configuration, tables
and dictionary): emcc packs it into wickwater.data, which arrives with the code. MAIN_BLOB (.bin, with
its index MAIN_BLOB.json: each file's path, offset and size) holds the rest, which the page fetches while
the loading view shows and writes into the package folder; the menu waits for it (web/shell.html).
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys

TEXT_ENDINGS = (".json", ".txt", ".xml", ".prefab")
# Besides the texts' own characters: printable ASCII, Latin-1, general and CJK punctuation and the
# full-width forms (and GB2312's first level, below).
EXTRA_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


def gb2312_level1():
    """The 3,755 characters of GB2312's first level (rows 16 to 55), the commonest in Chinese text."""
    chars = []
    for row in range(0xB0, 0xD8):
        for cell in range(0xA1, 0xFF):
            try:
                chars.append(bytes([row, cell]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return chars


def newer(target, source):
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def fonttools_python():
    for candidate in ("/usr/bin/python3", sys.executable):
        if os.path.exists(candidate) and subprocess.run([candidate, "-c", "import fontTools.subset"],
                                                        capture_output=True).returncode == 0:
            return candidate
    sys.exit("stage_package.py: fontTools is missing (apt-get install python3-fonttools)")


def boot_files(staged):
    """The version list, the launch scene with the pictures it names, the configuration, tables and
    dictionary, and the fonts."""
    root = os.path.join(staged, "Assets", "MainGame")
    boot = {os.path.join("Assets", "MainGame", "GameResourceVersion.json"),
            os.path.join("Assets", "MainGame", "Scene", "Launch.json")}
    with open(os.path.join(root, "Scene", "Launch.json"), encoding="utf-8") as f:
        for name in re.findall(r'"(GameRes/[^"]+)"', f.read()):
            boot.add(os.path.join("Assets", "MainGame", name))
    # The configuration, the tables and the dictionary: the start reads them while the rest arrives.
    for folder in ("Config", "DataTable"):
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                boot.add(os.path.relpath(os.path.join(base, name), staged))
    fonts = os.path.join(root, "GameRes", "Fonts")
    for name in os.listdir(fonts) if os.path.isdir(fonts) else []:
        boot.add(os.path.join("Assets", "MainGame", "GameRes", "Fonts", name))
    return {b for b in boot if os.path.isfile(os.path.join(staged, b))}


def split(staged, boot_dir, blob):
    boot = boot_files(staged)
    rest = []
    for folder, _, names in os.walk(staged):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), staged)
            if rel.startswith(".") or name.startswith("."):
                continue
            if rel not in boot:
                rest.append(rel)
    # The boot package: a copy kept in step (what is no longer boot goes).
    for rel in boot:
        src, dst = os.path.join(staged, rel), os.path.join(boot_dir, rel)
        if not newer(dst, src):
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            shutil.copy2(src, dst)
    for folder, _, names in os.walk(boot_dir):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), boot_dir)
            if rel not in boot and not rel.startswith("."):
                os.remove(os.path.join(boot_dir, rel))
    # The blob and its index, written again only when a file in it changed.
    index, offset = [], 0
    for rel in sorted(rest):
        size = os.path.getsize(os.path.join(staged, rel))
        index.append({"path": "/package/" + rel.replace(os.sep, "/"), "offset": offset, "size": size})
        offset += size
    listing = json.dumps(index, indent=0) + "\n"
    newest = max([os.path.getmtime(os.path.join(staged, r)) for r in rest] or [0])
    if os.path.exists(blob + ".json") and open(blob + ".json").read() == listing and \
            os.path.exists(blob + ".bin") and os.path.getmtime(blob + ".bin") >= newest:
        return
    with open(blob + ".bin.tmp", "wb") as out:
        for rel in sorted(rest):
            with open(os.path.join(staged, rel), "rb") as f:
                shutil.copyfileobj(f, out)
    os.replace(blob + ".bin.tmp", blob + ".bin")
    with open(blob + ".json.tmp", "w") as f:
        f.write(listing)
    os.replace(blob + ".json.tmp", blob + ".json")


def main():
    source, target = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    boot_dir, blob = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    wanted = set()
    texts = set()
    fonts, sounds = [], []
    for folder, _, names in os.walk(source):
        for name in names:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, source)
            if name.endswith("@half.png"):
                continue
            wanted.add(rel)
            if name.endswith(TEXT_ENDINGS):
                with open(path, encoding="utf-8", errors="replace") as f:
                    texts.update(f.read())
            if name.endswith((".ttf", ".ttc", ".otf")):
                fonts.append(rel)
            elif name.endswith(".wav"):
                sounds.append(rel)
    pictures = []
    for rel in sorted(wanted):
        src, dst = os.path.join(source, rel), os.path.join(target, rel)
        if rel in fonts or rel in sounds or newer(dst, src):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)
        if rel.endswith(".png"):
            pictures.append(dst)
    quant = shutil.which("pngquant")
    if quant and pictures:
        def squeeze(path):
            # Exit 98 or 99: not smaller, or not good enough; the copy stays as it is.
            subprocess.run([quant, "--quality=80-100", "--speed", "3", "--skip-if-larger", "--strip", "--force",
                            "--output", path, path], capture_output=True)
            os.utime(path)  # newer than its source, so it is not made again
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            list(pool.map(squeeze, pictures))
    for rel in sounds:
        src, dst = os.path.join(source, rel), os.path.join(target, rel)
        if newer(dst, src):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        subprocess.run(["sox", src, "-t", "ogg", "-C", "3", dst + ".tmp"], check=True)
        os.replace(dst + ".tmp", dst)
    if fonts:
        chars = {c for c in texts if ord(c) >= 0x20}
        for lo, hi in EXTRA_RANGES:
            chars.update(chr(c) for c in range(lo, hi + 1))
        chars.update(gb2312_level1())
        listing = os.path.join(target, ".font-characters.txt")
        os.makedirs(target, exist_ok=True)
        text = "".join(sorted(chars))
        old = open(listing, encoding="utf-8").read() if os.path.exists(listing) else None
        python = None
        for rel in fonts:
            src, dst = os.path.join(source, rel), os.path.join(target, rel)
            if old == text and newer(dst, src):
                continue
            python = python or fonttools_python()
            with open(listing + ".new", "w", encoding="utf-8") as f:
                f.write(text)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            # A collection's first face, written as a collection of one under the same name.
            subprocess.run([python, "-c", SUBSET, src, dst + ".tmp", listing + ".new"], check=True)
            os.replace(dst + ".tmp", dst)
        if os.path.exists(listing + ".new"):
            os.replace(listing + ".new", listing)
    # What the desktop package no longer has.
    for folder, _, names in os.walk(target):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), target)
            if rel not in wanted and not rel.startswith("."):
                os.remove(os.path.join(target, rel))
    split(target, boot_dir, blob)
    # emcc packs the boot package; the page is linked again when this listing of it changes
    # (cmake/WebPage.cmake).
    boot_listing = []
    for folder, _, names in os.walk(boot_dir):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), boot_dir)
            if not rel.startswith("."):
                st = os.stat(os.path.join(boot_dir, rel))
                boot_listing.append(f"{rel} {st.st_size} {st.st_mtime_ns}")
    text = "\n".join(sorted(boot_listing)) + "\n"
    stamp = os.path.join(boot_dir, ".staged")
    if not os.path.exists(stamp) or open(stamp).read() != text:
        with open(stamp, "w") as f:
            f.write(text)


SUBSET = r"""
import sys
from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont
src, dst, listing = sys.argv[1:4]
chars = open(listing, encoding="utf-8").read()
options = subset.Options()
options.layout_features = ["*"]
options.name_IDs = ["*"]
options.notdef_outline = True
options.hinting = True
font = TTFont(src, fontNumber=0)
sub = subset.Subsetter(options)
sub.populate(unicodes=[ord(c) for c in chars])
sub.subset(font)
if src.endswith(".ttc"):
    collection = TTCollection()
    collection.fonts = [font]
    collection.save(dst)
else:
    font.save(dst)
"""

if __name__ == "__main__":
    main()
