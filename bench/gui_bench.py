#!/usr/bin/env python3
"""Lekto against the MuPDF viewer and zathura (poppler) in real windows.

    bench/gui_bench.py --lekto build/src/lekto --corpus ../shared/corpus/real [--rounds N]

Starts an Xvfb server of its own and, in one loop, each program in turn on each corpus file
(interleaved, so that a busy machine slows every program alike), then prints the medians and
each one's ratio to the MuPDF viewer:

  - start -> first page sharp: from starting the process to the last change of the screen
    before it stays still;
  - End -> last page sharp, and zoom to about 2x on page 1: from the first key to the last
    change; beside them, from the last key sent to the last change (see Bench.keys), which
    leaves out the number of presses each program needs, and Home the same way;
  - resident memory after 200 pages of pgfmanual.pdf, the next-page key pressed 200 times;
  - ten open books: Lekto with ten files in tabs against ten MuPDF viewers, summed.

"Sharp" is seen from outside: the screen is read straight from the X server every few
milliseconds, and a figure ends at the last frame that differs from its predecessor once the
screen has stayed the same for QUIET seconds. Every wait is bounded (TIMEOUT seconds); a figure
that does not settle in time is reported as n/a. Missing peers (mupdf, zathura with its poppler
plug-in, xdotool) are installed with apt-get first.
"""

import argparse
import ctypes
import ctypes.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

QUIET = 1.0  # seconds the screen must stay the same
TIMEOUT = 30.0  # seconds any one figure may take
WIDTH, HEIGHT = 1280, 900

# The keys each program is driven with. The zoom keys reach about twice the opening zoom: one
# of zathura's 100 % steps (set in its configuration below), MuPDF's ladder of resolutions three
# steps up (72 -> 96 -> 120 -> 144 dpi from its default), and Lekto's ladder three stops up from
# the page fitted into its window on this screen (72 -> 100 -> 125 -> 150 %; see the pictures of
# --shots). An earlier Lekto may need another number (--before-zoom-presses; six for the ladder
# of tenths around 100 %).
PROGRAMS = ["lekto", "mupdf", "zathura"]
KEYS = {
    "lekto": {"end": ["End"], "home": ["Home"], "zoom": ["plus"] * 3, "next": "Right"},
    "mupdf": {"end": ["G"], "home": ["g"], "zoom": ["plus"] * 3, "next": "Next"},
    "zathura": {"end": ["End"], "home": ["Home"], "zoom": ["plus"], "next": "J"},
}
PEER_PACKAGES = {"mupdf": "mupdf", "zathura": "zathura", "xdotool": "xdotool"}


# ---------------------------------------------------------------------------------------------
# The screen, read from the X server through Xlib.


class _Funcs(ctypes.Structure):
    _fields_ = [(name, ctypes.c_void_p) for name in
                ("create_image", "destroy_image", "get_pixel", "put_pixel", "sub_image",
                 "add_pixel")]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _Funcs)]


class Screen:
    """Checksums of the whole screen, a few milliseconds each."""

    def __init__(self, display):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._x.XGetImage.restype = ctypes.POINTER(_XImage)
        self._x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                      ctypes.c_ulong, ctypes.c_int]
        self._dpy = self._x.XOpenDisplay(display.encode())
        if not self._dpy:
            raise RuntimeError("cannot open display " + display)
        self._root = self._x.XDefaultRootWindow(self._dpy)

    def grab(self):
        """The screen's pixels, four bytes each, row after row."""
        image = self._x.XGetImage(self._dpy, self._root, 0, 0, WIDTH, HEIGHT, ~0, 2)  # ZPixmap
        if not image:
            return b""
        data = ctypes.string_at(image.contents.data,
                                image.contents.bytes_per_line * image.contents.height)
        destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))(
            image.contents.f.destroy_image)
        destroy(image)
        return data

    def checksum(self):
        return zlib.crc32(self.grab())

    def settle(self, since, blank=None, frame=None):
        """Seconds from `since` to the last change of the screen before it stayed the same for
        QUIET seconds, or None. A screen still equal to `blank` (nothing drawn yet) never
        counts as settled. The frames on either side of that last change are kept in
        `last_change` for --where. `frame` is the screen before whatever is timed, when it
        was taken then (a change before the first look here still counts)."""
        changed = time.monotonic()
        if frame is None:
            frame = self.grab()
        last, before = zlib.crc32(frame), None
        while time.monotonic() - since < TIMEOUT:
            now_frame = self.grab()
            now_sum = zlib.crc32(now_frame)
            now = time.monotonic()
            if now_sum != last:
                last, changed, before, frame = now_sum, now, frame, now_frame
            elif now - changed >= QUIET and last != blank:
                self.last_change = (before, frame)
                return max(0.0, changed - since)
            time.sleep(0.002)
        return None

    def last_change_box(self):
        """Where the last change of the last settle was on the screen: "WxH at X,Y"."""
        before, after = getattr(self, "last_change", (None, None))
        if not before or len(before) != len(after):
            return "no change"
        stride = len(after) // HEIGHT
        rows = [y for y in range(HEIGHT)
                if before[y * stride:(y + 1) * stride] != after[y * stride:(y + 1) * stride]]
        if not rows:
            return "nothing"
        columns = [x for x in range(WIDTH)
                   if any(before[y * stride + 4 * x:y * stride + 4 * x + 3]
                          != after[y * stride + 4 * x:y * stride + 4 * x + 3]
                          for y in rows[::max(1, len(rows) // 64)] + rows[-1:])]
        if not columns:
            return "nothing"
        return "%dx%d at %d,%d" % (columns[-1] - columns[0] + 1, rows[-1] - rows[0] + 1,
                                   columns[0], rows[0])


class Keyboard:
    """Keys pressed through the XTEST extension from this process: a key is at the X server
    within microseconds of the call, where xdotool's start alone takes 20-40 ms, longer than
    some figures."""

    def __init__(self, display):
        self._x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._t = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XStringToKeysym.restype = ctypes.c_ulong
        self._x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XkbKeycodeToKeysym.restype = ctypes.c_ulong
        self._x.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                               ctypes.c_int]
        self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        self._dpy = self._x.XOpenDisplay(display.encode())
        if not self._dpy:
            raise RuntimeError("cannot open display " + display)
        self._shift = self._x.XKeysymToKeycode(self._dpy, self._x.XStringToKeysym(b"Shift_L"))

    def press(self, name):
        """Presses and releases the key named as xdotool names it (End, plus, G)."""
        sym = self._x.XStringToKeysym(name.encode())
        code = self._x.XKeysymToKeycode(self._dpy, sym)
        if not sym or not code:
            raise RuntimeError("no key " + name)
        shifted = self._x.XkbKeycodeToKeysym(self._dpy, code, 0, 0) != sym
        events = [(code, True), (code, False)]
        if shifted:
            events = [(self._shift, True)] + events + [(self._shift, False)]
        for key, down in events:
            self._t.XTestFakeKeyEvent(self._dpy, key, down, 0)
        self._x.XFlush(self._dpy)


# ---------------------------------------------------------------------------------------------
# The programs.


def ensure_peers():
    missing = [pkg for tool, pkg in PEER_PACKAGES.items() if not shutil.which(tool)]
    if subprocess.run(["dpkg-query", "-W", "-f=${Status}", "zathura-pdf-poppler"],
                      capture_output=True, text=True).stdout.find("install ok installed") < 0:
        missing.append("zathura-pdf-poppler")
    if not missing:
        return
    sudo = [] if os.geteuid() == 0 else ["sudo"]
    print("installing " + " ".join(missing), file=sys.stderr)
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(sudo + ["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends",
                           "-o", "DPkg::Lock::Timeout=300"] + missing, check=True, env=env,
                   stdout=subprocess.DEVNULL)


class Bench:
    def __init__(self, lekto, display, home, shots, lekto_before=None, where=False,
                 no_animation=False):
        self.lekto = lekto
        self.where = where
        self.where_label = ""
        self.lekto_before = lekto_before
        self.shots = shots
        self.display = display
        self.home = home
        self.env = dict(os.environ, DISPLAY=display, HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        self.env.pop("QT_QPA_PLATFORM", None)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
        if no_animation:
            # The reader's "无动画": a zoom or a page turn shows its end at once.
            prefs = os.path.join(self.env["XDG_CONFIG_HOME"], "Lekto")
            os.makedirs(prefs, exist_ok=True)
            with open(os.path.join(prefs, "Lekto.ini"), "w") as ini:
                ini.write("[settings]\npageTurnAnimation=none\n")
        self.zathura_config = os.path.join(home, "zathura")
        os.makedirs(self.zathura_config, exist_ok=True)
        with open(os.path.join(self.zathura_config, "zathurarc"), "w") as rc:
            rc.write("set zoom-step 100\n")
        self.screen = Screen(display)
        self.keyboard = Keyboard(display)
        self.blank = self.screen.checksum()

    def command(self, program, files):
        if program == "lekto":
            return [self.lekto] + files
        if program == "lekto-before":
            return [self.lekto_before] + files
        if program == "zathura":
            return ["zathura", "-c", self.zathura_config, "-d",
                    os.path.join(self.home, "zathura-data")] + files
        return ["mupdf"] + files

    def start(self, program, files):
        """Starts the program and returns (process, seconds to its first screen settled)."""
        since = time.monotonic()
        process = subprocess.Popen(self.command(program, files), env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        return process, self.screen.settle(since, self.blank)

    def focus(self, process, name):
        """Gives the process's window the keyboard; False when it has none in time. The window
        is found by its process, or by the file's name in its title where a program does not
        say its process (the MuPDF viewer)."""
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = []
            for how in (["--pid", str(process.pid)], ["--name", name]):
                found = subprocess.run(["xdotool", "search", "--onlyvisible"] + how,
                                       env=self.env, capture_output=True,
                                       text=True).stdout.split()
                if found:
                    break
            if found:
                subprocess.run(["xdotool", "windowfocus", "--sync", found[-1]], env=self.env,
                               capture_output=True, timeout=10)
                return True
            time.sleep(0.05)
        return False

    def shot(self, name):
        """Keeps a picture of the screen as it is now, when asked for (--shots)."""
        if self.shots:
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(self.shots, name + ".png")], capture_output=True)

    def keys(self, keys, delay_ms=20):
        """Presses the keys `delay_ms` apart and returns seconds to the screen settled from the
        first press, and from the last: the latter leaves out the number of presses a program
        needs to get there."""
        frame = self.screen.grab()
        since = time.monotonic()
        for i, key in enumerate(keys):
            if i:
                time.sleep(delay_ms / 1000)
            self.keyboard.press(key)
        last = time.monotonic()
        settled = self.screen.settle(since, frame=frame)
        if settled is None:
            return None, None
        if self.where:
            print("  %s %s: last change %.0f ms after the first key, %s" % (
                self.where_label, " ".join(keys[:1] + (["..."] if len(keys) > 1 else [])),
                settled * 1000, self.screen.last_change_box()), file=sys.stderr)
        return settled, max(0.0, settled - (last - since))

    def stop(self, processes):
        for process in processes:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        # Back to the empty screen before the next program starts.
        self.screen.settle(time.monotonic())


def rss_mb(process):
    try:
        with open("/proc/%d/status" % process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def ten_files(corpus, folder):
    """Ten different files: the corpus's books and copies of them with a comment after their
    end, so that each has bytes (and a checksum) of its own."""
    books = sorted(os.path.join(corpus, f) for f in os.listdir(corpus) if f.endswith(".pdf"))
    files = []
    for i in range(10):
        source = books[i % len(books)]
        if i < len(books):
            files.append(source)
            continue
        copy = os.path.join(folder, "copy%d-%s" % (i, os.path.basename(source)))
        shutil.copyfile(source, copy)
        with open(copy, "ab") as out:
            out.write(b"\n%% copy %d\n" % i)
        files.append(copy)
    return files


# ---------------------------------------------------------------------------------------------


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def run(args):
    books = sorted(f for f in os.listdir(args.corpus) if f.endswith(".pdf"))
    pgf = os.path.join(args.corpus, "pgfmanual.pdf")
    figures = {}  # (figure, program) -> [values]

    def add(figure, program, value):
        figures.setdefault((figure, program), []).append(value)

    with tempfile.TemporaryDirectory(prefix="lekto-gui-bench-") as home:
        display = args.display or ":%d" % (90 + os.getpid() % 500)
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
                                 "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            for _ in range(100):
                if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
                    break
                time.sleep(0.05)
            if args.shots:
                os.makedirs(args.shots, exist_ok=True)
            before = os.path.abspath(args.lekto_before) if args.lekto_before else None
            bench = Bench(os.path.abspath(args.lekto), display, home, args.shots, before,
                          args.where, args.no_animation)
            if before:
                PROGRAMS.insert(1, "lekto-before")
                KEYS["lekto-before"] = dict(KEYS["lekto"],
                                            zoom=["plus"] * args.before_zoom_presses)
            tens = ten_files(args.corpus, home)
            # One untimed start of each program: the first run fills caches and databases.
            for program in PROGRAMS:
                process, _ = bench.start(program, [os.path.join(args.corpus, books[0])])
                bench.stop([process])
            for round_ in range(args.rounds):
                print("round %d of %d" % (round_ + 1, args.rounds), file=sys.stderr)
                for book in books:
                    for program in PROGRAMS:
                        process, started = bench.start(program,
                                                       [os.path.join(args.corpus, book)])
                        add("start -> first page sharp, " + book, program, started)
                        shot = "%d-%s-%s-" % (round_ + 1, program, book[:-4])
                        bench.shot(shot + "start")
                        if args.only == "start":
                            bench.stop([process])
                            continue
                        if started is not None and bench.focus(process, book):
                            keys = KEYS[program]
                            bench.where_label = "%s, %s" % (program, book)
                            if args.only != "zoom":
                                first, last = bench.keys(keys["end"])
                                add("End -> last page sharp, " + book, program, first)
                                add("End, key sent -> sharp, " + book, program, last)
                                bench.shot(shot + "end")
                                first, last = bench.keys(keys["home"])
                                add("Home, key sent -> sharp, " + book, program, last)
                            first, last = bench.keys(keys["zoom"])
                            add("zoom to ~2x on page 1, " + book, program, first)
                            add("zoom, last key -> sharp, " + book, program, last)
                            bench.shot(shot + "zoom")
                        bench.stop([process])
                if args.only:
                    continue
                for program in PROGRAMS:
                    process, started = bench.start(program, [pgf])
                    if started is not None and bench.focus(process, "pgfmanual.pdf"):
                        bench.keys([KEYS[program]["next"]] * 200, delay_ms=30)
                        bench.shot("%d-%s-page200" % (round_ + 1, program))
                        add("RSS MB after 200 pages, pgfmanual.pdf", program, rss_mb(process))
                    bench.stop([process])
                # Ten books: Lekto's tabs in one process against ten MuPDF viewers.
                process, _ = bench.start("lekto", tens)
                add("RSS MB, ten books open", "lekto", rss_mb(process))
                bench.stop([process])
                viewers = []
                for f in tens:
                    viewer, _ = bench.start("mupdf", [f])
                    viewers.append(viewer)
                sizes = [rss_mb(v) for v in viewers]
                add("RSS MB, ten books open", "mupdf",
                    sum(sizes) if None not in sizes else None)
                bench.stop(viewers)
        finally:
            xvfb.terminate()
            xvfb.wait()

    def cell(value, unit):
        if value is None:
            return "n/a"
        return "%.0f ms" % (value * 1000) if unit == "s" else "%.0f MB" % value

    def ratio(ours, peer):
        return "%.2f" % (ours / peer) if ours is not None and peer else "n/a"

    print("\nMedians of %d rounds; ratios are Lekto over the peer (below 1: Lekto is ahead).\n"
          % args.rounds)
    compared = args.lekto_before is not None
    print("| figure | Lekto | MuPDF viewer | ratio | zathura | ratio |"
          + (" Lekto before | ratio |" if compared else ""))
    print("|---|---|---|---|---|---|" + ("---|---|" if compared else ""))
    seen = []
    for figure, _ in figures:
        if figure not in seen:
            seen.append(figure)
    for figure in seen:
        unit = "MB" if figure.startswith("RSS") else "s"
        ours = median(figures.get((figure, "lekto"), []))
        mupdf = median(figures.get((figure, "mupdf"), []))
        zathura = median(figures.get((figure, "zathura"), []))
        row = "| %s | %s | %s | %s | %s | %s |" % (
            figure, cell(ours, unit), cell(mupdf, unit), ratio(ours, mupdf),
            cell(zathura, unit) if (figure, "zathura") in figures else "",
            ratio(ours, zathura) if (figure, "zathura") in figures else "")
        if compared:
            earlier = median(figures.get((figure, "lekto-before"), []))
            row += " %s | %s |" % (cell(earlier, unit), ratio(ours, earlier))
        print(row)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--lekto", required=True, help="the built program")
    parser.add_argument("--corpus", required=True, help="the folder of real PDFs")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--lekto-before", help="an earlier build, measured in the same loop")
    parser.add_argument("--before-zoom-presses", type=int, default=6,
                        help="the zoom keys the earlier build needs to reach about 2x")
    parser.add_argument("--where", action="store_true",
                        help="print where on the screen each key figure's last change was")
    parser.add_argument("--shots", help="a folder for a picture of every settled screen")
    parser.add_argument("--no-animation", action="store_true",
                        help="run Lekto with the page-turn and zoom animation off (\"无动画\")")
    parser.add_argument("--display", help="the X display to start Xvfb on (e.g. :83); by "
                        "default one picked from the process id")
    parser.add_argument("--only", choices=["start", "keys", "zoom"],
                        help="measure only the starts, the starts and the keys, or the starts "
                        "and the zoom (no memory)")
    args = parser.parse_args()
    for tool in ("Xvfb",):
        if not shutil.which(tool):
            sys.exit("gui_bench: %s is missing (scripts/install-deps installs it)" % tool)
    ensure_peers()
    run(args)


if __name__ == "__main__":
    main()
