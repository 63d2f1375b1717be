#!/usr/bin/env python3
"""Plays the browser build in headless Chromium.

    python3 web/test_web.py [BUILD_WEB_DIR]      (make test-web)

Serves BUILD_WEB_DIR (default build-web) on 127.0.0.1, opens wickwater.html in Debian's headless
Chromium and drives it over the DevTools protocol (a small websocket client below; standard library
only). It waits for the main menu, taps the page once (sound may start only after a tap), plays level
1-1 from its hint (?level=1-1&hint=1) with real pointer input, touch and mouse, at the spots the hint hand
shows, until the level is won; plays it twice again from the HUD's hint button, which spends a hint,
the second time after the desktop host's house ad, closed with its own button; then loads the page again
and checks that the spent hints were kept in the browser's storage. Screenshots go to BUILD_WEB_DIR/test-shots/, the page's console to
BUILD_WEB_DIR/test-shots/console.log. Exits 1 with the reason on the first failed check.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from serve_web import Handler, serve  # noqa: E402  (the page served as make serve-web serves it)

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")


class Failure(Exception):
    pass


# --- a websocket client, enough for the DevTools protocol (RFC 6455, client side) -----------------------

class WebSocket:
    def __init__(self, url):
        assert url.startswith("ws://")
        hostport, _, path = url[5:].partition("/")
        host, _, port = hostport.partition(":")
        self.sock = socket.create_connection((host, int(port or 80)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {hostport}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise Failure("the DevTools websocket closed during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise Failure("the DevTools websocket was refused: " + head.decode(errors="replace"))

    def _read(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise Failure("the DevTools websocket closed")
            out += chunk
        return out

    def send(self, text):
        data = text.encode()
        header = bytes([0x81])
        mask_bit = 0x80
        if len(data) < 126:
            header += bytes([mask_bit | len(data)])
        elif len(data) < 1 << 16:
            header += bytes([mask_bit | 126]) + struct.pack(">H", len(data))
        else:
            header += bytes([mask_bit | 127]) + struct.pack(">Q", len(data))
        mask = os.urandom(4)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(header + mask + masked)

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        self.sock.sendall(bytes([0x80 | opcode, 0x80 | len(payload)]) + mask +
                          bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def recv(self):
        message = b""
        while True:
            b0, b1 = self._read(2)
            opcode, length = b0 & 0x0F, b1 & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if b1 & 0x80 else None
            payload = self._read(length)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x8:
                raise Failure("the browser closed the DevTools connection")
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if b0 & 0x80:
                    return message.decode()


class DevTools:
    """One page's DevTools session: commands by id, events kept for the checks."""

    def __init__(self, url, console_path):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.console = open(console_path, "w", encoding="utf-8")
        self.errors = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise Failure(f"{method}: {msg['error']}")
                return msg.get("result", {})
            self._event(msg)

    def _event(self, msg):
        method, params = msg.get("method"), msg.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.write(f"[{params.get('type')}] {text}\n")
            self.console.flush()
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.write(f"[exception] {text}\n")
            self.errors.append(text)

    def eval(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"in the page, {expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        print(f"  screenshot {path}")


# --- the page -----------------------------------------------------------------------------------------

class Page:
    def __init__(self, tools, base_url, shots):
        self.tools, self.base_url, self.shots = tools, base_url, shots

    def open(self, query=""):
        self.tools.call("Page.navigate", url=self.base_url + "wickwater.html" + query)

    def state(self):
        return self.tools.eval("window.Module && Module.wickwater && Module.calledRun ? "
                               "Module.wickwater.state() : null")

    def wait_for(self, what, predicate, seconds):
        end = time.time() + seconds
        last = None
        while time.time() < end:
            if self.tools.errors:
                raise Failure(f"the page threw while waiting for {what}: {self.tools.errors[0]}")
            last = self.state()
            if last is not None and predicate(last):
                return last
            time.sleep(0.1)
        raise Failure(f"no {what} within {seconds} s; the last state: {json.dumps(last)}")

    def canvas_point(self, x, y):
        """Canvas pixels to page (CSS) pixels."""
        return self.tools.eval(
            "(() => { const c = Module.canvas, r = c.getBoundingClientRect();"
            f" return [r.left + {x} * r.width / c.width, r.top + {y} * r.height / c.height]; }})()")

    def mouse_tap(self, x, y):
        # A mouse is over the spot before it presses there (SDL takes a button's place from the last move).
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.tools.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
            time.sleep(0.05)

    def touch_tap(self, x, y):
        self.tools.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.05)
        self.tools.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def shot(self, name):
        self.tools.screenshot(os.path.join(self.shots, name))


def check(condition, message):
    if not condition:
        raise Failure(message)


def play(page):
    print("main menu")
    page.open()
    page.wait_for("main menu", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    time.sleep(2)  # the menu's entrance
    page.shot("menu.png")
    fit = page.tools.eval("(() => { const r = Module.canvas.getBoundingClientRect();"
                          " return [r.width, r.height, innerWidth, innerHeight]; })()")
    check(abs(fit[0] / fit[1] - 9 / 16) < 0.01, f"the canvas is not 9:16 on the page: {fit}")
    check(abs(fit[0] - fit[2]) < 1.5 or abs(fit[1] - fit[3]) < 1.5, f"the canvas does not fill the page: {fit}")

    print("the page resized")
    fitted = ("(() => { const c = Module.canvas, r = c.getBoundingClientRect(), s = Module.wickwater.state();"
              " return [s.screen[0], s.screen[1], c.width, c.height, r.width, r.height]; })()")
    page.tools.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=2, mobile=True)
    end = time.time() + 5
    while time.time() < end:
        sw, sh, cw, ch, rw, rh = page.tools.eval(fitted)
        if (sw, sh) == (cw, ch) and abs(cw - rw * 2) <= 2:
            break
        time.sleep(0.1)
    check((sw, sh) == (cw, ch) and abs(cw - rw * 2) <= 2 and abs(rw / rh - 9 / 16) < 0.01,
          f"after the page turned 390 x 844 at 2 pixels a point, the game drew {sw} x {sh} on a canvas of "
          f"{cw} x {ch} shown at {rw:.0f} x {rh:.0f}")
    time.sleep(0.5)
    page.shot("menu-phone.png")
    page.tools.call("Emulation.clearDeviceMetricsOverride")

    print("sound after the first tap")
    sound = "(() => { const a = Module.SDL2 && Module.SDL2.audioContext; return a ? a.state : 'none'; })()"
    state = page.tools.eval(sound)
    check(state != "none", "the game opened no audio output")
    check(state == "suspended", f"the sound was {state} before any tap (browsers keep it asleep until one)")
    # A tap on the menu's empty sky, above its buttons.
    page.mouse_tap(*page.canvas_point(20, 20))
    end = time.time() + 5
    while page.tools.eval(sound) != "running" and time.time() < end:
        time.sleep(0.1)
    check(page.tools.eval(sound) == "running", "the sound did not start after a tap")

    print("level 1-1 from its hint")
    page.open("?level=1-1&hint=1")
    page.wait_for("hint replay of level 1-1", lambda s: (s.get("level") or {}).get("hint") and
                  s["level"].get("loaded"), 120)
    play_replay(page, "hint.png", "win.png")

    print("the HUD's hint button")
    page.open("?level=1-1")
    s = page.wait_for("level 1-1", lambda s: (s.get("level") or {}).get("loaded") and
                      s["level"].get("hintButton") and not s["level"].get("hint"), 120)
    settings = "FS.readFile('/libsdl/Wickwater/Wickwater/settings.json', {encoding: 'utf8'})"
    hints_before = s.get("hints")
    time.sleep(0.5)
    page.mouse_tap(*page.canvas_point(*s["level"]["hintButton"]))
    page.wait_for("the hint replay after the button", lambda s: (s.get("level") or {}).get("hint"), 10)
    play_replay(page)
    hints = page.tools.eval("Module.wickwater.state().hints")
    check(isinstance(hints, int) and hints == hints_before - 1,
          f"the hint button spent no hint: {hints_before} before, {hints} after")

    print("the hint button again: the desktop host's house ad first")
    # After the win the result screen shows (the game-over procedure); a new level starts from there.
    page.wait_for("the result after the level", lambda s: s.get("procedure") in ("GameOverProcedure", "MainMenuProcedure"), 60)
    check(page.tools.eval("Module.wickwater.playLevel(1, 1)"), "level 1-1 did not start from the page")
    s = page.wait_for("level 1-1 again", lambda s: (s.get("level") or {}).get("loaded") and
                      s["level"].get("hintButton") and not s["level"].get("hint"), 60)
    time.sleep(0.5)
    page.mouse_tap(*page.canvas_point(*s["level"]["hintButton"]))
    # When the interstitial counters call for one, the house ad comes before the replay.
    s = page.wait_for("the house ad or the replay", lambda s: s.get("ad", {}).get("showing") == "interstitial"
                      or (s.get("level") or {}).get("hint"), 10)
    if s.get("ad", {}).get("showing") == "interstitial":
        time.sleep(0.5)
        page.shot("house-ad.png")
        s = page.wait_for("the house ad's countdown", lambda s: s["ad"]["remaining"] <= 0, 10)
        width, height = s["screen"]
        page.mouse_tap(*page.canvas_point(492 * width / 540, 47 * height / 960))  # its close button
        page.wait_for("the house ad to close", lambda s: s["ad"]["showing"] == "none", 10)
    page.wait_for("the hint replay", lambda s: (s.get("level") or {}).get("hint"), 10)
    play_replay(page)
    hints = page.tools.eval("Module.wickwater.state().hints")
    check(hints == hints_before - 2, f"two hints were not spent: {hints_before} before, {hints} after")

    print("the spent hints are kept in the browser's storage")
    # What the page does when it is hidden or left: the game pauses (and saves), the folder is written back.
    page.tools.eval("Module.wickwater.leave()")
    time.sleep(1.5)
    page.open()
    page.wait_for("main menu after the reload", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    kept = find_value(json.loads(page.tools.eval(settings)), "UserData.OwnHint")
    print(f"  UserData.OwnHint: {hints_before} -> {hints}, after the reload {kept}")
    check(kept == hints, f"UserData.OwnHint was {hints} before the reload and {kept} after it")
    time.sleep(1)
    page.shot("menu-after-reload.png")


# --- the start, storage, tabs and offline play -------------------------------------------------------------

def loader_text(page):
    # Right after a navigation the new document may not have its loader yet.
    return page.tools.eval("(() => { const l = document.getElementById('loader');"
                           " if (!l) return ['', '', '']; return [l.className, "
                           "l.style.display, document.getElementById('status').textContent]; })()")


def start_failures(page):
    """A missing or cut file shows what went wrong and a Retry that works once the file is back (the
    start's package, the menu's part, and a main level's part when one of its levels is opened); while
    the package comes in, the page shows its bytes and percent."""
    page.tools.call("Network.enable")
    page.tools.call("Network.setCacheDisabled", cacheDisabled=True)  # each start asks the server again
    menu = lambda s: s.get("procedure") == "MainMenuProcedure"
    level = lambda s: (s.get("level") or {}).get("loaded")
    cases = [
        ("missing", "wickwater.data", "the start's package missing (404)", "", menu),
        ("cut", "wickwater.data", "the start's package cut short", "", menu),
        ("cut", "wickwater-main.bin", "the menu's part cut short", "", menu),
        ("missing", "wickwater-level2.bin", "main level 2's part missing (404) when 2-1 is opened", "&level=2-1",
         level),
    ]
    for fault, name, label, query, after in cases:
        print(label)
        getattr(Handler, fault).add(name)
        page.open("?sw=off" + query)
        end = time.time() + 90
        while time.time() < end and "error" not in loader_text(page)[0]:
            time.sleep(0.1)
        cls, _, text = loader_text(page)
        check("error" in cls, f"{label}: the page showed no error (status: {text!r})")
        check("could not be downloaded" in text and name in text,
              f"{label}: the message does not say what went wrong: {text!r}")
        print(f"  {text}")
        page.shot(f"start-{fault}-{name}.png")
        getattr(Handler, fault).discard(name)
        page.tools.eval("document.getElementById('retry').click()")
        time.sleep(0.5)
        page.wait_for(f"{label}: the game after Retry", after, 120)
    print("the download's progress")
    # 20 Mbit/s with 40 ms each way, the browser's cache off: the bar must count bytes and percent.
    page.tools.call("Network.enable")
    page.tools.call("Network.setCacheDisabled", cacheDisabled=True)
    page.tools.call("Network.emulateNetworkConditions", offline=False, latency=40,
                    downloadThroughput=20e6 / 8, uploadThroughput=5e6 / 8)
    started = time.time()
    page.open("?sw=off")
    seen, first_menu, arriving = [], None, False
    end = time.time() + 120
    while time.time() < end:
        _, display, text = loader_text(page)
        if text.startswith("Downloading") and (not seen or seen[-1] != text):
            seen.append(text)
        s = page.state()
        if s and s.get("procedure") == "CheckResourceProcedure" and not arriving:
            arriving = True
            page.shot("start-arriving.png")  # the game's loading view while the bulk comes on
        if s and s.get("procedure") == "MainMenuProcedure":
            first_menu = time.time() - started
            break
        time.sleep(0.05)
    page.tools.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    page.tools.call("Network.setCacheDisabled", cacheDisabled=False)
    check(first_menu is not None, "the menu did not come at 20 Mbit/s")
    percents = [int(t.rsplit("(", 1)[1].rstrip("%)")) for t in seen if t.endswith("%)")]
    check(len(percents) >= 3 and percents == sorted(percents) and percents[-1] > percents[0],
          f"the download's progress did not count up: {seen[:5]} ... {seen[-2:]}")
    print(f"  {seen[0]} ... {seen[-1]}; the menu after {first_menu:.1f} s at 20 Mbit/s and 40 ms")


def level_part_waited_for(page):
    """A level opened before its main level's part has arrived waits for it, the loading view saying how
    far it is, and then plays."""
    print("level 2-1 opened while main level 2's part is on its way")
    Handler.held.add("wickwater-level2.bin")
    page.tools.call("Network.setCacheDisabled", cacheDisabled=True)  # the part is asked of the server
    try:
        page.open("?sw=off&level=2-1&hint=1")
        s = page.wait_for("the level's load waiting for its part", lambda s: s.get("arriving"), 120)
        arriving = page.tools.eval(f"Module.wwArrival({json.dumps(s['arriving'])})")
        check(not arriving["complete"] and arriving["total"] > 0,
              f"the game waits for {s['arriving']}, whose part is {arriving}")
        time.sleep(1)
        check(page.state().get("arriving") and not (page.state().get("level") or {}).get("loaded"),
              "the level did not wait for its part")
        page.shot("level-part-arriving.png")
        print(f"  waiting for {s['arriving']} ({arriving['done']} of {arriving['total']} bytes)")
    finally:
        Handler.held.discard("wickwater-level2.bin")
        page.tools.call("Network.setCacheDisabled", cacheDisabled=False)
    page.wait_for("hint replay of level 2-1 once its part is in", lambda s: (s.get("level") or {}).get("hint") and
                  s["level"].get("loaded") and not s.get("arriving"), 120)
    play_replay(page, None, "level-2-1-win.png")


def unlocked(page):
    text = page.tools.eval("FS.readFile('/libsdl/Wickwater/Wickwater/settings.json', {encoding: 'utf8'})")
    return json.loads(find_value(json.loads(text), "UserData.UnlockLevelJson") or "{}")


def stars_of(page, main, sub):
    return (unlocked(page).get(str(main)) or {}).get(str(sub), 0)


def saved_right_after_a_win(page):
    """A reload 0, 30 or 200 ms after the result screen appears keeps the win."""
    for delay, sub in ((0, 4), (30, 5), (200, 6)):
        print(f"a reload {delay} ms after the result screen of level 1-{sub}")
        page.open(f"?level=1-{sub}&hint=1")
        page.wait_for(f"hint replay of level 1-{sub}", lambda s: (s.get("level") or {}).get("hint") and
                      s["level"].get("loaded"), 120)
        # The page itself reloads, watching every frame for the result screen.
        page.tools.eval("(() => { const w = () => { const s = Module.wickwater.state();"
                        " if (s.procedure === 'GameOverProcedure') setTimeout(() => location.reload(), %d);"
                        " else requestAnimationFrame(w); }; requestAnimationFrame(w); return true; })()" % delay)
        try:
            play_replay(page)
        except Failure:
            pass  # the reload may come while the replay still looks at the level
        end = time.time() + 30
        while time.time() < end:
            try:
                if page.tools.eval("performance.getEntriesByType('navigation')[0].type") == "reload":
                    break
            except Failure:
                pass
            time.sleep(0.05)
        # The reloaded page starts the level again; its data folder is what was stored.
        page.wait_for("the game after the reload", lambda s: s.get("procedure"), 120)
        stars = stars_of(page, 1, sub)
        check(stars > 0, f"the win of level 1-{sub} was lost by a reload {delay} ms after its result screen")
        print(f"  kept: {stars} stars")


def closed_right_after_a_win(page, port, shots):
    """Closing the tab 0, 30 or 200 ms after the result screen appears keeps the win."""
    page.tools.call("Page.navigate", url="about:blank")  # this tab leaves the saves to the one closed
    for delay, sub in ((0, 8), (30, 9), (200, 10)):
        print(f"the tab closed {delay} ms after the result screen of level 1-{sub}")
        target = new_tab(port, page.base_url + f"wickwater.html?level=1-{sub}&hint=1")
        tab = Page(DevTools(target["webSocketDebuggerUrl"], os.path.join(shots, f"console-close-{sub}.log")),
                   page.base_url, shots)
        tab.tools.call("Runtime.enable")
        tab.tools.call("Page.bringToFront")
        tab.wait_for(f"hint replay of level 1-{sub}", lambda s: (s.get("level") or {}).get("hint") and
                     s["level"].get("loaded"), 120)
        # A second client of the same tab waits in the page for the result screen and the delay, and the
        # browser then closes the tab at once, while the first one plays.
        watcher = DevTools(target["webSocketDebuggerUrl"], os.devnull)
        closed = []

        def close_after():
            try:
                watcher.eval("new Promise(r => { const w = () => { const s = Module.wickwater.state();"
                             " if (s.procedure === 'GameOverProcedure') setTimeout(r, %d);"
                             " else requestAnimationFrame(w); }; w(); })" % delay)
                urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{target['id']}").read()
                closed.append(True)
            except (Failure, OSError) as e:
                closed.append(e)
        closer = threading.Thread(target=close_after, daemon=True)
        closer.start()
        try:
            play_replay(tab)
        except (Failure, OSError):
            pass  # the tab may close while the replay still looks at the level
        closer.join(60)
        check(closed == [True], f"the tab of level 1-{sub} was not closed after its result screen: {closed}")
        page.open()
        page.wait_for("the menu after the closed tab", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
        stars = stars_of(page, 1, sub)
        check(stars > 0, f"the win of level 1-{sub} was lost by closing the tab {delay} ms after its result screen")
        print(f"  kept: {stars} stars")
        page.tools.call("Page.navigate", url="about:blank")


def new_tab(port, url):
    request = urllib.request.Request(f"http://127.0.0.1:{port}/json/new?{urllib.parse.quote(url, safe='')}",
                                     method="PUT")
    with urllib.request.urlopen(request) as r:
        return json.load(r)


def two_tabs(page, port, shots):
    """A second tab takes the saves over and wins 1-2 while the first sits in the menu: the first is told
    and stops writing; a new visit shows both tabs' wins."""
    print("two tabs")
    page.open()
    page.wait_for("the menu in the first tab", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    before = stars_of(page, 1, 2)
    check(before == 0, "level 1-2 was won before the two-tab check")
    second_target = new_tab(port, page.base_url + "wickwater.html?level=1-2&hint=1")
    second = Page(DevTools(second_target["webSocketDebuggerUrl"], os.path.join(shots, "console-tab2.log")),
                  page.base_url, shots)
    second.tools.call("Runtime.enable")
    second.tools.call("Page.bringToFront")  # the player looks at the new tab; the first one is hidden
    second.wait_for("hint replay of level 1-2 in the second tab", lambda s: (s.get("level") or {}).get("hint") and
                    s["level"].get("loaded"), 120)
    first_storage = page.tools.eval("Module.wickwater.storage()")
    check(not first_storage["writing"], f"the first tab still writes after a second one opened: {first_storage}")
    notice = page.tools.eval("document.getElementById('notice').style.display === 'block' && "
                             "document.getElementById('notice-text').textContent")
    check(notice and "another tab" in notice, f"the first tab was not told: {notice!r}")
    print(f"  the first tab says: {notice}")
    play_replay(second)
    second.wait_for("the second tab's result", lambda s: s.get("procedure") == "GameOverProcedure", 60)
    end = time.time() + 10
    while time.time() < end and not second.tools.eval("Module.wickwater.storage().stored"):
        time.sleep(0.05)
    # The first tab, left in the menu, is hidden and saves as a paused app does: it must write nothing.
    page.tools.eval("Module.wickwater.leave()")
    time.sleep(1)
    page.shot("tab-first-told.png")
    page.tools.call("Page.bringToFront")
    page.open()
    page.wait_for("the menu in a new tab", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    check(stars_of(page, 1, 2) > 0, "the second tab's win of level 1-2 was lost")
    check(stars_of(page, 1, 1) > 0, "the first tab's earlier win of level 1-1 was lost")
    print(f"  both wins kept: {unlocked(page)}")
    urllib.request.urlopen(f"http://127.0.0.1:{port}/json/close/{second_target['id']}").read()


def offline(page):
    """Once the service worker has the release, a visit without a network plays level 1-1."""
    print("offline, from the service worker's cache")
    page.open()
    page.wait_for("the menu", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    end = time.time() + 60
    ready = False
    while time.time() < end and not ready:
        ready = page.tools.eval("navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))")
        time.sleep(0.2)
    check(ready, "the service worker never became active")
    page.tools.call("Network.enable")
    page.tools.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                    uploadThroughput=-1)
    try:
        started = time.time()
        page.open("?level=1-1&hint=1")
        page.wait_for("hint replay of level 1-1 offline", lambda s: (s.get("level") or {}).get("hint") and
                      s["level"].get("loaded"), 60)
        print(f"  level 1-1 on screen {time.time() - started:.1f} s after the offline visit began")
        play_replay(page, None, "offline-win.png")
        # The other main levels' parts are in the worker's cache too.
        check(page.tools.eval("Module.wickwater.playLevel(4, 1)"), "level 4-1 did not start offline")
        page.wait_for("level 4-1 offline", lambda s: (s.get("level") or {}).get("loaded") and
                      (s["level"].get("subLevel") or 0) > 36, 60)
        time.sleep(1)
        page.shot("offline-4-1.png")
        print("  level 4-1 loads offline")
    finally:
        page.tools.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                        uploadThroughput=-1)


def helper_job(page, args, out, seconds):
    """Runs the page's helper (the worker) with these arguments; its exit code, its times and the bytes it
    wrote at out, read back from the game's file system."""
    job = page.tools.eval(f"Module.wwHelper.start({json.dumps(args)}, {json.dumps(out)})")
    check(job and job > 0, f"the page's helper did not start for {args}")
    end = time.time() + seconds
    while time.time() < end:
        state = page.tools.eval(f"(() => {{ const s = Module.wwHelper.poll({job}); return s.code === -1 ? null :"
                                " Object.assign({}, s, Module.wwHelperLast); })()")
        if state is not None:
            data = page.tools.eval(f"(() => {{ try {{ return Array.from(Module.FS.readFile({json.dumps(out)})); }}"
                                   " catch (e) { return null; } })()")
            return state, bytes(data) if data is not None else None
        time.sleep(0.2)
    raise Failure(f"the page's helper did not end within {seconds} s for {args}")


def helper(page, folder):
    """The page's helper worker, with the arguments the game's maker and check runner give it:
    level-gen --daily 2027-01-02 runs in the browser and makes a level, and the desktop's level of that day
    passes the puzzle check (--check-level) in the browser. Whether the browser's level is the desktop's, byte for byte,
    is printed: the physics of the two builds part after enough steps (docs/web.md), so today it is not."""
    print("the page's helper: the day's puzzle and the level check")
    desktop = os.path.join(os.path.dirname(folder), "build")
    level_gen = os.path.join(desktop, "level-gen")
    check(os.access(level_gen, os.X_OK), f"no desktop level-gen at {level_gen} (make build)")
    page.open()
    page.wait_for("the menu", lambda s: s.get("procedure") == "MainMenuProcedure", 120)
    with tempfile.TemporaryDirectory() as tmp:
        def desktop_daily(date):
            out = os.path.join(tmp, date + ".level")
            subprocess.run([level_gen, "--daily", date, "--out", out], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            return open(out, "rb").read()
        state, made = helper_job(page, ["level-gen", "--daily", "2027-01-02", "--out", "/tmp/daily.level"],
                                 "/tmp/daily.level", 600)
        check(state["code"] == 0 and made and b'"format"' in made,
              f"the browser's level-gen --daily 2027-01-02 made no level: {state}")
        print(f"  the day's puzzle of 2027-01-02 made in the browser in {state['seconds']:.1f} s "
              f"({state['total']:.1f} s with the package's copy and the helper's start)")
        ours = desktop_daily("2027-01-02")
        same = made == ours
        with open(os.path.join(page.shots, "daily-2027-01-02-browser.level"), "wb") as f:
            f.write(made)
        with open(os.path.join(page.shots, "daily-2027-01-02-desktop.level"), "wb") as f:
            f.write(ours)
        print("  it is byte for byte the desktop's" if same else
              f"  it DIFFERS from the desktop's level-gen --daily (both in {page.shots})")
        # A level made on the desktop, checked in the browser as the share dialog checks a player's level.
        page.tools.eval(f"Module.FS.writeFile('/tmp/desktop.level', new Uint8Array({json.dumps(list(ours))}))")
        state, answer = helper_job(page, ["--check-level", "/tmp/desktop.level", "/tmp/check.json"],
                                   "/tmp/check.json", 600)
        check(state["code"] == 0 and answer, f"the browser's level check failed: {state}")
        result = json.loads(answer)
        check(result.get("ran") and not result.get("failures") and not result.get("error"),
              f"the desktop's level did not pass the check in the browser: {result}")
        print(f"  the desktop's level passes the puzzle check in the browser ({state['seconds']:.1f} s)")
    page.shot("helper-menu.png")


def sizes(folder):
    files = json.load(open(os.path.join(folder, "wickwater-files.json")))["files"]
    total = 0
    for name in sorted(files):
        br = os.path.join(folder, name + ".br")
        check(os.path.isfile(br) and os.path.isfile(os.path.join(folder, name + ".gz")),
              f"{name} has no compressed copies")
        total += os.path.getsize(br)
        print(f"  {name}: {files[name]['size'] / 1e6:.2f} MB, {os.path.getsize(br) / 1e6:.2f} MB with brotli")
    print(f"  the page's download with brotli: {total / 1e6:.2f} MB")
    # The helper comes only when a check or a day's puzzle is wanted: not part of the game's download.
    helper_files = json.load(open(os.path.join(folder, "wickwater-files.json"))).get("helper", {})
    for name in sorted(helper_files):
        br = os.path.join(folder, name + ".br")
        check(os.path.isfile(br), f"{name} has no brotli copy")
        print(f"  {name} (when wanted): {helper_files[name]['size'] / 1e6:.2f} MB, "
              f"{os.path.getsize(br) / 1e6:.2f} MB with brotli")
    # Before the first frame only the page, the code and the start's package are needed; the bulk
    # comes on while the loading view shows.
    first = sum(os.path.getsize(os.path.join(folder, n + ".br"))
                for n in ("wickwater.html", "wickwater-files.json", "wickwater-parts.json", "wickwater.js",
                          "wickwater.wasm", "wickwater.data"))
    print(f"  before the first frame: {first / 1e6:.2f} MB with brotli")
    check(first <= 3e6, f"the download before the first frame is {first / 1e6:.2f} MB with brotli (at most 3 MB)")
    check(total <= 6e6, f"the whole download is {total / 1e6:.2f} MB with brotli (at most 6 MB)")


def find_value(tree, key):
    if isinstance(tree, dict):
        for k, v in tree.items():
            if k == key:
                return v
            found = find_value(v, key)
            if found is not None:
                return found
    elif isinstance(tree, list):
        for v in tree:
            found = find_value(v, key)
            if found is not None:
                return found
    return None


def play_replay(page, first_shot=None, win_shot=None):
    """Taps where the hint hand points, touch and mouse in turn, until the level ends; it must be won."""
    taps, by_touch = 0, True
    end = time.time() + 120
    while time.time() < end:
        s = page.state()
        level = s.get("level") or {}
        if level.get("over"):
            break
        if level.get("tap"):
            if taps == 0 and first_shot:
                time.sleep(0.6)  # the hand's move onto its target
                page.shot(first_shot)
            x, y = page.canvas_point(*level["tap"])
            (page.touch_tap if by_touch else page.mouse_tap)(x, y)
            taps += 1
            by_touch = not by_touch
            # The replay moves on to its next step once the tap lands.
            page.wait_for("the tap to land", lambda t: (t.get("level") or {}).get("tap") != level["tap"] or
                          (t.get("level") or {}).get("over"), 10)
        time.sleep(0.05)
    s = page.state()
    level = s.get("level") or {}
    check(level.get("over"), f"level 1-1 did not end within 120 s: {json.dumps(s)}")
    check(level.get("won"), f"level 1-1 was not won: {json.dumps(s)}")
    check(taps > 0, "the hint replay asked for no tap")
    print(f"  won after {taps} taps")
    if win_shot:
        page.shot(win_shot)


# --- serving and the browser ----------------------------------------------------------------------------

def start_browser(profile):
    args = [CHROMIUM, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--window-size=540,960",
            "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
            f"--user-data-dir={profile}", "about:blank"]
    browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    end = time.time() + 30
    while time.time() < end:
        if browser.poll() is not None:
            raise Failure(f"{CHROMIUM} exited at start with code {browser.returncode}")
        if os.path.exists(port_file):
            lines = open(port_file).read().split()
            if len(lines) >= 2:
                return browser, int(lines[0])
        time.sleep(0.1)
    raise Failure(f"{CHROMIUM} did not open its DevTools port")


def page_socket(port):
    end = time.time() + 10
    while time.time() < end:
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as r:
            targets = [t for t in json.load(r) if t.get("type") == "page"]
        if targets:
            return targets[0]["webSocketDebuggerUrl"]
        time.sleep(0.1)
    raise Failure("the browser has no page")


def main():
    folder = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    for name in ("wickwater.html", "wickwater.js", "wickwater.wasm", "wickwater.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            print(f"test-web: {folder}/{name} is missing; build it with make web", file=sys.stderr)
            return 1
    if not os.access(CHROMIUM, os.X_OK):
        print(f"test-web: no browser at {CHROMIUM} (Debian's chromium package)", file=sys.stderr)
        return 1
    shots = os.path.join(folder, "test-shots")
    os.makedirs(shots, exist_ok=True)
    server = serve(folder)
    profile = tempfile.mkdtemp(prefix="wickwater-chromium-")
    browser = None
    try:
        browser, port = start_browser(profile)
        tools = DevTools(page_socket(port), os.path.join(shots, "console.log"))
        tools.call("Runtime.enable")
        tools.call("Page.enable")
        page = Page(tools, f"http://127.0.0.1:{server.server_address[1]}/", shots)
        # The failures come first, before the service worker keeps a copy of the package.
        checks = [("start failures", lambda: start_failures(page)),
                  ("a main level's part waited for", lambda: level_part_waited_for(page)),
                  ("play", lambda: play(page)),
                  ("saved right after a win", lambda: saved_right_after_a_win(page)),
                  ("closed right after a win", lambda: closed_right_after_a_win(page, port, shots)),
                  ("two tabs", lambda: two_tabs(page, port, shots)), ("offline", lambda: offline(page)),
                  ("the page's helper", lambda: helper(page, folder)),
                  ("sizes", lambda: sizes(folder))]
        for name, run in checks:
            run()
        print(f"test-web: {len(checks)} passed, 0 failed")
        return 0
    except Failure as e:
        print(f"test-web: FAILED: {e}", file=sys.stderr)
        print(f"test-web: the page's console is in {shots}/console.log", file=sys.stderr)
        print("test-web: 0 passed, 1 failed")  # the checks stop at the first failure
        return 1
    finally:
        if browser:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
