#!/usr/bin/env python3
"""Makes the page's asset package from the desktop build's (docs/web.md):

    python3 web/stage_package.py DESKTOP_PACKAGE STAGED BOOT_PACKAGE BLOB [SOURCE_DIR...]

The same files, smaller for a download:
- no half-size copies of pictures ("name@half.png"): the page draws at the device's pixels, where a
  phone wants the full pictures;
- the font cut to the characters the game's texts use (every character of its dictionary, tables,
  prefabs and scenes) and the commonest Chinese characters, for names a player types (fontTools);
- sounds as Ogg Vorbis (sox), under their own names: the mixer knows a sound by its first bytes (the
  music at quality 2, the effects at 3);
- pictures in at most 256 colours where that keeps them at pngquant's quality of 80 or more (the flat art
  almost always does; a picture that would lose more, or not get smaller, stays as it is).
Only what changed is made again; files gone from the desktop package go from the page's too.

The staged package is then split. BOOT_PACKAGE holds what the game needs up to the end of its loading
view (the version list, the launch scene and its pictures, the font, the configuration, tables and
dictionary): emcc packs it into wickwater.data, which arrives with the code. The rest goes into parts,
each one file of files laid end to end: BLOB-main.bin has the menu, main level 1 and everything shared;
BLOB-level1.bin the level music (the menu does not play it), BLOB-level2.bin, BLOB-level3.bin, ... the
art and levels only that main level uses (what a file in the sources, SOURCE_DIR..., names by its name
stays with the menu). BLOB-parts.json indexes them (each file's
path, offset and size). The page fetches the menu's part while the loading view shows, the others once
the menu is up; a load of a file whose part has not arrived waits for it (web/shell.html).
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
# full-width forms (and GB2312's first level, below), and for a name the player types, every letter a
# keyboard sends without an input method: Latin Extended-A and -B, Greek, Cyrillic, Latin Extended
# Additional and the currency signs. In the page a typed character comes from the browser's key events
# alone (SDL has no text field there, so no input method composes Chinese into the canvas): these are
# all a page's player can type, and the cut has every one of them the whole font has.
EXTRA_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x24F), (0x370, 0x3FF), (0x400, 0x4FF), (0x1E00, 0x1EFF),
                (0x2000, 0x206F), (0x20A0, 0x20CF), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


MUSIC_BYTES = 512 * 1024  # a WAV longer than this is music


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


def table_rows(path):
    """The rows of a tab-separated data table (the lines not starting with '#'), as lists of columns."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                rows.append(line.rstrip("\n").split("\t"))
    return rows


# What the menu does not need but main level 1 does, by name (the code asks for it): the level music.
# It comes in main level 1's part, the first after the menu's; a level opened before it is in waits.
MAIN_LEVEL_1 = {os.path.join("Assets", "MainGame", "GameRes", "AudioClip", "bg_gameplay.wav")}


def main_level_files(staged, files, sources):
    """Which main level (2, 3, ...) each file belongs to alone: what only the level prefabs of that main
    level reach through the names they write, companions (a picture's .sprite.json) with it, and nothing
    else names (no other text of the package, no source file in SOURCES, by its path or its name without
    the extension). Main level 1 and everything shared stay with the menu, but for MAIN_LEVEL_1."""
    root = os.path.join("Assets", "MainGame")
    tables = os.path.join(staged, root, "DataTable")
    try:
        scenes = {int(r[1]): r[3] for r in table_rows(os.path.join(tables, "SubLevelTable.txt")) if len(r) > 3}
        mains = {int(r[1]): [int(x) for x in r[4].split(",") if x.strip()]
                 for r in table_rows(os.path.join(tables, "GameLevelTable.txt")) if len(r) > 4}
    except (OSError, ValueError, IndexError) as e:
        print(f"stage_package.py: no main level parts ({e}); the whole rest goes with the menu")
        return {}
    by_name = {}
    for rel in files:
        if rel.startswith(root + os.sep):
            by_name[rel[len(root) + 1:].replace(os.sep, "/")] = rel
    # The version list names every file; it says nothing of who uses which.
    texts = {rel for rel in files if rel.endswith(TEXT_ENDINGS) and os.path.basename(rel) != "GameResourceVersion.json"}
    content = {}
    for rel in texts:
        with open(os.path.join(staged, rel), encoding="utf-8", errors="replace") as f:
            content[rel] = f.read()
    refs = {rel: {by_name[n] for n in re.findall(r'"([^"\n]+)"', text) if n in by_name}
            for rel, text in content.items()}

    def companions(rel):
        folder, name = os.path.split(rel)
        stem = name.split(".")[0]
        return {f for f in files if os.path.dirname(f) == folder and os.path.basename(f).split(".")[0] == stem}

    owner = {rel: 1 for rel in MAIN_LEVEL_1 if rel in files}
    reach, levels = {}, {}
    for main, subs in mains.items():
        seen, todo = set(), []
        for sub in subs:
            rel = by_name.get(f"Prefabs/Entity/Levels/{scenes.get(sub)}.prefab")
            if rel:
                todo.append(rel)
                levels[rel] = main
        while todo:
            rel = todo.pop()
            if rel in seen:
                continue
            seen.add(rel)
            todo.extend(refs.get(rel, ()))
            todo.extend(companions(rel))
        reach[main] = seen
    code = ""
    for folder in sources:
        for base, _, names in os.walk(folder):
            for name in names:
                if name.endswith((".cpp", ".h", ".js", ".html")):
                    with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                        code += f.read()
    for main, seen in reach.items():
        if main == 1:
            continue
        others = set().union(*(r for m, r in reach.items() if m != main))
        outside = "".join(text for rel, text in content.items() if rel not in seen)
        for rel in seen - others:
            # A level's own prefab is named by its table row, and loaded (and waited for) by that name.
            stem = os.path.basename(rel).split(".")[0]
            if levels.get(rel) != main and re.search(r"\b" + re.escape(stem) + r"\b", outside + code):
                continue
            owner[rel] = main
    return owner


def write_blob(staged, rest, blob):
    """The files of rest, one after the other, in blob; their index (each file's path, offset and size)
    is returned. Written again only when a file in it changed."""
    index, offset = [], 0
    for rel in sorted(rest):
        size = os.path.getsize(os.path.join(staged, rel))
        index.append({"path": "/package/" + rel.replace(os.sep, "/"), "offset": offset, "size": size})
        offset += size
    listing = json.dumps(index, indent=0) + "\n"
    newest = max([os.path.getmtime(os.path.join(staged, r)) for r in rest] or [0])
    stamp = blob + ".list"
    if os.path.exists(stamp) and open(stamp).read() == listing and \
            os.path.exists(blob) and os.path.getmtime(blob) >= newest:
        return index
    with open(blob + ".tmp", "wb") as out:
        for rel in sorted(rest):
            with open(os.path.join(staged, rel), "rb") as f:
                shutil.copyfileobj(f, out)
    os.replace(blob + ".tmp", blob)
    with open(stamp, "w") as f:
        f.write(listing)
    return index


def split(staged, boot_dir, blob, sources):
    boot = boot_files(staged)
    files = []
    for folder, _, names in os.walk(staged):
        for name in names:
            rel = os.path.relpath(os.path.join(folder, name), staged)
            if not rel.startswith(".") and not name.startswith("."):
                files.append(rel)
    owner = main_level_files(staged, files, sources)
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
    # The rest: the menu's part (with main level 1 and all that is shared), then one part per main level.
    groups = {"main": []}
    for rel in files:
        if rel in boot:
            continue
        name = f"level{owner[rel]}" if rel in owner else "main"
        groups.setdefault(name, []).append(rel)
    parts = []
    for name in sorted(groups, key=lambda n: (n != "main", n)):
        file = f"{os.path.basename(blob)}-{name}.bin"
        index = write_blob(staged, groups[name], os.path.join(os.path.dirname(blob), file))
        parts.append({"name": name, "file": file, "files": index})
    listing = json.dumps({"parts": parts}, indent=0) + "\n"
    if not os.path.exists(blob + "-parts.json") or open(blob + "-parts.json").read() != listing:
        with open(blob + "-parts.json.tmp", "w") as f:
            f.write(listing)
        os.replace(blob + "-parts.json.tmp", blob + "-parts.json")
    # Parts of an earlier build that no longer exist.
    folder = os.path.dirname(blob)
    kept = {p["file"] for p in parts}
    for name in os.listdir(folder):
        if name.startswith(os.path.basename(blob) + "-") and name.endswith((".bin", ".bin.list")) and \
                name.split(".bin")[0] + ".bin" not in kept:
            os.remove(os.path.join(folder, name))
    for p in parts:
        size = sum(f["size"] for f in p["files"])
        print(f"  package part {p['name']}: {len(p['files'])} files, {size / 1e6:.2f} MB")


def main():
    source, target = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    boot_dir, blob = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    # The game's sources: a file they name is never left to a main level's part.
    sources = [os.path.abspath(a) for a in sys.argv[5:]]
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
    # The quality each staged sound was encoded at, beside the staged folder (not in it: everything in it
    # is packaged): a sound is encoded again when its source or its quality changed.
    stamps_path = os.path.join(os.path.dirname(os.path.abspath(target)), "staged-sounds.json")
    try:
        with open(stamps_path) as f:
            stamps = json.load(f)
    except (OSError, ValueError):
        stamps = {}
    for rel in sounds:
        src, dst = os.path.join(source, rel), os.path.join(target, rel)
        # The music (the long files) at Vorbis quality 2, the effects at 3: the two tunes are most of the
        # sound's bytes, and their soft mono 22 kHz mix keeps well at 2.
        quality = "2" if os.path.getsize(src) > MUSIC_BYTES else "3"
        if newer(dst, src) and stamps.get(rel) == quality:
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        subprocess.run(["sox", src, "-t", "ogg", "-C", quality, dst + ".tmp"], check=True)
        os.replace(dst + ".tmp", dst)
        stamps[rel] = quality
    with open(stamps_path + ".tmp", "w") as f:
        json.dump(stamps, f, sort_keys=True)
    os.replace(stamps_path + ".tmp", stamps_path)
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
    split(target, boot_dir, blob, sources)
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
