#!/usr/bin/env python3
"""How fast the page starts, measured in headless Chromium with the DevTools' network throttling:

    python3 web/bench_web.py [BUILD_WEB_DIR] [--rounds 5] [--also OTHER_BUILD_WEB_DIR]

For each link (20 Mbit/s with 40 ms, 9 Mbit/s with 170 ms) and each round, with the browser's cache
off: the time from the navigation to the game's first frame (the page hands over to the game and it
draws its loading view) and to the main menu. Then, with the service worker holding the release: a second
visit's first frame, and a visit without a network to the menu. Prints the medians (docs/performance.md
has the figures and the goals). The rounds of the two links are interleaved, and so are the builds given
with --also (each in its own tab on its own port: its own origin and service worker), so that they meet
the same load; in that mode each visit follows a switch of tabs, which adds about a second to every
figure of both builds: compare the builds with it, and take the figures of one build without it.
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
    page.tools.call("Page.bringToFront")
    page.tools.call("Network.emulateNetworkConditions", offline=offline, latency=latency,
                    downloadThroughput=bits / 8 if bits else -1, uploadThroughput=bits / 32 if bits else -1)


def timed_visit(page, query, leave=False):
    page.open(query)
    time.sleep(0.05)
    first = page.tools.eval(FIRST_FRAME)
    menu = page.tools.eval(MENU)
    if leave:  # the game stops, so that it takes no time from another tab's visit (a page of the same
        # origin: the tab keeps its process, as between two visits of one build)
        page.tools.call("Page.navigate", url=page.base_url + "icons/icon-192.png")
    return first / 1000, menu / 1000


def wait_for_worker(page):
    page.open()
    page.tools.eval(MENU)
    end = time.time() + 60
    while time.time() < end and not page.tools.eval(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active))"):
        time.sleep(0.2)
    time.sleep(1)  # the worker's copy of the release


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default="build-web")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--also", action="append", default=[],
                        help="another build of the page, timed in the same rounds (each goes first in turn)")
    args = parser.parse_args()
    folders = [os.path.abspath(f) for f in [args.folder] + args.also]
    servers = [t.serve(f) for f in folders]
    profile = tempfile.mkdtemp(prefix="wickwater-bench-")
    browser = None
    try:
        browser, port = t.start_browser(profile)
        # One tab per build, each on its own port (its own origin, so its own service worker), brought to
        # the front for its visits: a tab that went to another origin would start a new process.
        pages = []
        for k, server in enumerate(servers):
            url = t.page_socket(port) if k == 0 else t.new_tab(port, "about:blank")["webSocketDebuggerUrl"]
            tools = t.DevTools(url, os.path.join(tempfile.gettempdir(), f"wickwater-bench-console-{k}.log"))
            for domain in ("Runtime.enable", "Page.enable", "Network.enable"):
                tools.call(domain)
            tools.call("Network.setCacheDisabled", cacheDisabled=True)
            pages.append(t.Page(tools, f"http://127.0.0.1:{server.server_address[1]}/", tempfile.gettempdir()))
        order = lambda i: list(range(len(pages))) if i % 2 == 0 else list(reversed(range(len(pages))))
        cold = [{name: ([], []) for name in LINKS} for _ in pages]
        for i in range(args.rounds):
            names = list(LINKS) if i % 2 == 0 else list(reversed(LINKS))
            for name in names:
                bits, latency = LINKS[name]
                for k in order(i):
                    throttle(pages[k], bits, latency)
                    first, menu = timed_visit(pages[k], "?sw=off", len(pages) > 1)
                    cold[k][name][0].append(first)
                    cold[k][name][1].append(menu)
        # The service worker takes the release in, then the second visits come from its cache.
        for page in pages:
            throttle(page, 0, 0)
            page.tools.call("Network.setCacheDisabled", cacheDisabled=False)
            wait_for_worker(page)
        warm, offline = [[] for _ in pages], [[] for _ in pages]
        for i in range(args.rounds):
            for k in order(i):
                bits, latency = LINKS["20 Mbit/s, 40 ms"]
                throttle(pages[k], bits, latency)
                warm[k].append(timed_visit(pages[k], "", len(pages) > 1)[0])
                throttle(pages[k], 0, 0, offline=True)
                offline[k].append(timed_visit(pages[k], "", len(pages) > 1)[1])
        for page in pages:
            throttle(page, 0, 0)
        for k, folder in enumerate(folders):
            if len(folders) > 1:
                print(f"== {folder}")
            for name, (firsts, menus) in cold[k].items():
                print(f"cold start at {name}: first frame {statistics.median(firsts):.2f} s, "
                      f"main menu {statistics.median(menus):.2f} s (medians of {len(firsts)})")
            print(f"second visit through the service worker (20 Mbit/s, 40 ms): first frame "
                  f"{statistics.median(warm[k]):.2f} s (median of {len(warm[k])})")
            print(f"offline visit: main menu {statistics.median(offline[k]):.2f} s (median of {len(offline[k])})")
        return 0
    finally:
        if browser:
            browser.terminate()
        for server in servers:
            server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
