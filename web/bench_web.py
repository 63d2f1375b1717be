#!/usr/bin/env python3
"""How fast the page starts, measured in headless Chromium with the DevTools' network throttling:

    python3 web/bench_web.py [BUILD_WEB_DIR] [--rounds 5]

For each link (20 Mbit/s with 40 ms, 9 Mbit/s with 170 ms) and each round, with the browser's cache
off: the time from the navigation to the game's first frame (the page hands over to the game and it
draws its loading view) and to the main menu. Then, with the service worker holding the release: a second
visit's first frame, and a visit without a network to the menu. Prints the medians (docs/performance.md
has the figures and the goals). The rounds of the two links are interleaved.
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import test_web as t  # noqa: E402  (the DevTools client, the server and the page's helpers)

LINKS = {"20 Mbit/s, 40 ms": (20e6, 40), "9 Mbit/s, 170 ms": (9e6, 170)}
# The moment the game has run its first frame: main has started (postRun), and a frame later the
# loading view is on the canvas.
FIRST_FRAME = ("new Promise(r => { const w = () => (window.Module && Module.calledRun) ? "
               "requestAnimationFrame(() => r(performance.now())) : setTimeout(w, 5); w(); })")
MENU = ("new Promise(r => { const w = () => { const s = window.Module && Module.calledRun && "
        "Module.wickwater.state(); if (s && s.procedure === 'MainMenuProcedure') r(performance.now()); "
        "else setTimeout(w, 10); }; w(); })")


def throttle(page, bits, latency, offline=False):
    page.tools.call("Network.emulateNetworkConditions", offline=offline, latency=latency,
                    downloadThroughput=bits / 8 if bits else -1, uploadThroughput=bits / 32 if bits else -1)


def timed_visit(page, query):
    page.open(query)
    time.sleep(0.05)
    first = page.tools.eval(FIRST_FRAME)
    menu = page.tools.eval(MENU)
    return first / 1000, menu / 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build-web")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    server = t.serve(folder)
    profile = tempfile.mkdtemp(prefix="wickwater-bench-")
    browser = None
    try:
        browser, port = t.start_browser(profile)
        tools = t.DevTools(t.page_socket(port), os.path.join(tempfile.gettempdir(), "wickwater-bench-console.log"))
        for domain in ("Runtime.enable", "Page.enable", "Network.enable"):
            tools.call(domain)
        page = t.Page(tools, f"http://127.0.0.1:{server.server_address[1]}/", tempfile.gettempdir())
        cold = {name: ([], []) for name in LINKS}
        tools.call("Network.setCacheDisabled", cacheDisabled=True)
        for i in range(args.rounds):
            names = list(LINKS) if i % 2 == 0 else list(reversed(LINKS))
            for name in names:
                bits, latency = LINKS[name]
                throttle(page, bits, latency)
                first, menu = timed_visit(page, "?sw=off")
                cold[name][0].append(first)
                cold[name][1].append(menu)
        throttle(page, 0, 0)
        tools.call("Network.setCacheDisabled", cacheDisabled=False)
        for name, (firsts, menus) in cold.items():
            print(f"cold start at {name}: first frame {statistics.median(firsts):.2f} s, "
                  f"main menu {statistics.median(menus):.2f} s (medians of {len(firsts)})")
        # The service worker takes the release in, then the second visits come from its cache.
        page.open()
        page.tools.eval(MENU)
        end = time.time() + 60
        while time.time() < end and not page.tools.eval(
                "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"):
            time.sleep(0.2)
        warm, offline = [], []
        for i in range(args.rounds):
            bits, latency = LINKS["20 Mbit/s, 40 ms"]
            throttle(page, bits, latency)
            warm.append(timed_visit(page, "")[0])
            throttle(page, 0, 0, offline=True)
            offline.append(timed_visit(page, "")[1])
        throttle(page, 0, 0)
        print(f"second visit through the service worker (20 Mbit/s, 40 ms): first frame "
              f"{statistics.median(warm):.2f} s (median of {len(warm)})")
        print(f"offline visit: main menu {statistics.median(offline):.2f} s (median of {len(offline)})")
        return 0
    finally:
        if browser:
            browser.terminate()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
