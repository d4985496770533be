"""What the tests that run the Windows program through its window share: a bounded wait, a bounded command, an
Xvfb screen read with tesseract and driven with xdotool, a fresh wine prefix with a home of its own, and the test
backend (the Linux build's backend_de_prueba) driven through its control port. Used by window-test and by the
start-up measure bench/arranque-en-ventana."""
import json
import os
import re
import select
import subprocess
import time
import unicodedata
import urllib.request

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
SCREEN = (1600, 1000)
CONVERT = "/usr/bin/convert"  # ImageMagick's


class Failure(Exception):
    pass


def log(message):
    print(message, flush=True)


def within(seconds, condition, what, every=0.5):
    """Polls `condition` until it gives something true, for at most `seconds`; its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"{what}: not within {seconds} s")
        time.sleep(every)


def run(command, seconds, what, **kwargs):
    try:
        if "input" not in kwargs:
            kwargs["stdin"] = subprocess.DEVNULL
        done = subprocess.run(command, timeout=seconds, **kwargs)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what}: not done within {seconds} s") from None
    if done.returncode != 0:
        raise Failure(f"{what}: exit code {done.returncode}")
    return done


def plain(text):
    """A word as compared on screen: without accents or punctuation around it. Case counts: "Nueva venta" (a
    dialog's button) is not "Nueva Venta" (the page's title)."""
    text = unicodedata.normalize("NFKD", text)
    text = "".join(c for c in text if not unicodedata.combining(c))
    return re.sub(r"^\W+|\W+$", "", text)


class Screen:
    """The Xvfb screen: screenshots read with tesseract, the mouse and the keyboard through xdotool."""

    SCALE = 3  # tesseract reads the window's small text better enlarged

    def __init__(self, work):
        self.work = work
        self.shots = os.path.join(work, "pantallas")
        os.makedirs(self.shots, exist_ok=True)
        self.count = 0
        self.process = None
        self.display = None

    def start(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
        os.close(write)
        # The number ends with a newline; the pipe stays open until then (Xvfb ends when it cannot write it).
        number, deadline = b"", time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read, 64) if ready else b""
            if not chunk:
                break
            number += chunk
        os.close(read)
        number = number.decode().strip()
        if not number.isdigit():
            raise Failure("Xvfb did not start")
        self.display = f":{number}"

    def env(self):
        return dict(os.environ, DISPLAY=self.display)

    def grab(self):
        """The screen now, as xwd writes it (fast: read later)."""
        return run(["xwd", "-root", "-silent", "-display", self.display], 30, "a screenshot",
                   stdout=subprocess.PIPE).stdout

    # The ways of reading a screenshot (enlarged, in colour or negated, by tesseract's page layout): no one alone
    # reads every label of the window, these together do (white on colour is the hard one).
    READINGS = (("", "4"), ("", "11"), ("-negate", "3"))

    def read(self, shot):
        """What tesseract reads in a screenshot: one list of words per way of reading it, each word (plain word,
        line key, x0, y0, x1, y1) in screen pixels."""
        self.count += 1
        readings = []
        for look, layout in self.READINGS:
            png = os.path.join(self.shots, f"{self.count:03d}{look}.png")
            if not os.path.exists(png):
                run([CONVERT, "xwd:-", "-resize", f"{self.SCALE * 100}%", *([look] if look else []), png], 30,
                    "a screenshot's picture", input=shot)
            # One thread: on a busy machine tesseract's worker threads spin and make a second's reading a minute.
            out = run(["tesseract", png, "stdout", "-l", "spa", "--psm", layout, "tsv"], 120, "tesseract",
                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                      env=dict(os.environ, OMP_THREAD_LIMIT="1")).stdout.decode()
            words = []
            for row in out.splitlines()[1:]:
                cols = row.split("\t")
                if len(cols) < 12 or not cols[11].strip():
                    continue
                left, top, width, height = (int(c) // self.SCALE for c in cols[6:10])
                words.append((plain(cols[11]), tuple(cols[1:5]), left, top, left + width, top + height))
            readings.append(words)
        return readings

    def words(self):
        return self.read(self.grab())

    def find(self, phrase, readings=None, left_of=None):
        """Where `phrase` is on screen (the centre of its first word), or None; with `left_of`, only where it starts
        left of that x (the side menu). Its words follow one another on a line, or go on at the start of the next
        line below (a title that wraps)."""
        wanted = [plain(w) for w in phrase.split()]
        for words in self.words() if readings is None else readings:
            for i, first in enumerate(words):
                if first[0] != wanted[0] or (left_of is not None and first[4] >= left_of):
                    continue
                last, ok = i, True
                for word in wanted[1:]:
                    nxt = self._next(words, last, word, first)
                    if nxt is None:
                        ok = False
                        break
                    last = nxt
                if ok:
                    return ((first[2] + first[4]) // 2, (first[3] + first[5]) // 2)
        return None

    @staticmethod
    def _next(words, i, word, first):
        """The index of `word` right after words[i] on its line, or starting the line below under `first`."""
        here = words[i]
        if i + 1 < len(words) and words[i + 1][1] == here[1]:
            return i + 1 if words[i + 1][0] == word else None
        # The line's height from its tallest word read so far: a word without ascenders ("sin") is short, and a
        # title's next line starts about one full line below it.
        height = max(here[5] - here[3], first[5] - first[3])
        for j, w in enumerate(words):
            if (w[0] == word and w[1] != here[1] and 0 <= w[3] - here[5] <= height * 3 // 2
                    and abs(w[2] - first[2]) <= 2 * height):
                return j
        return None

    def wait_for(self, phrases, seconds, what, left_of=None):
        """Waits until one of `phrases` shows; that phrase and where it is."""
        def seen():
            words = self.words()
            for p in phrases:
                at = self.find(p, words, left_of)
                if at:
                    return p, at
            return None
        return within(seconds, seen, what, every=1)

    def xdotool(self, *args):
        run(["xdotool", *args], 20, f"xdotool {args[0]}", env=self.env())

    def click(self, at):
        self.xdotool("mousemove", str(at[0]), str(at[1]))
        self.xdotool("click", "1")

    def click_text(self, phrase, seconds=30, left_of=None):
        _, at = self.wait_for([phrase], seconds, f'"{phrase}" on screen', left_of)
        self.click(at)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)


class Backend:
    """The Linux build's backend_de_prueba on the port built into the program; its control port drives it."""

    def __init__(self, program, port, work):
        self.program, self.port, self.work = program, port, work
        self.process = None
        self.control = None

    def start(self):
        self.process = subprocess.Popen([self.program, "--port", str(self.port), "--control-port", "0"],
                                        stdout=subprocess.PIPE, stderr=open(os.path.join(self.work, "backend.log"), "w"),
                                        text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 20)
        line = self.process.stdout.readline() if ready else ""
        found = re.search(r"control (http://127\.0\.0\.1:\d+)", line)
        if not found:
            raise Failure(f"the test backend did not start on port {self.port}: {line.strip()!r}")
        self.control = found.group(1)

    def ask(self, method, path):
        request = urllib.request.Request(self.control + path, method=method)
        with urllib.request.urlopen(request, timeout=10) as answer:
            return json.loads(answer.read())

    def state(self):
        return self.ask("GET", "/estado")

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)


class Wine:
    """A fresh prefix with a home of its own, on the screen."""

    def __init__(self, work, screen):
        self.prefix = os.path.join(work, "prefix")
        self.home = os.path.join(work, "home")
        self.work = work
        self.screen = screen
        os.makedirs(self.home)

    def env(self):
        return dict(self.screen.env(), WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all", HOME=self.home,
                    WINEDLLOVERRIDES="mscoree,mshtml=")

    def boot(self):
        run([WINE, "wineboot", "--init"], 300, "the wine prefix", env=self.env(), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        run([WINESERVER, "--wait"], 120, "the prefix's first start", env=self.env())

    def run(self, seconds, what, *command):
        return run([WINE, *command], seconds, what, env=self.env(), stdout=subprocess.PIPE,
                   stderr=subprocess.DEVNULL, text=True).stdout.replace("\r", "")

    def unix_path(self, windows_path):
        return self.run(30, "winepath", "winepath", "-u", windows_path).strip()

    def start(self, program, log_name):
        return subprocess.Popen([WINE, program], env=self.env(), stdin=subprocess.DEVNULL,
                                stdout=open(os.path.join(self.work, log_name), "w"), stderr=subprocess.STDOUT)

    def stop(self):
        subprocess.run([WINESERVER, "--kill"], env=self.env(), timeout=30, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
