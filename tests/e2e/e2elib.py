# e2elib.py -- drives the real game: a private X server, a private copy of the game folder,
# X input through xdotool, screenshots, the progress file and the frame log.
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
TITLE = "Quillmoor!"

STATE_NAMES = {0: "splash", 1: "menu", 2: "level", 5: "credits", 6: "how-to-play", 7: "next-screen"}


def world_to_screen(x, y):
    """World units (origin at the centre, y up) to screen pixels of the stretched fullscreen window."""
    return int(round((x + 400.0) * SCREEN_W / 800.0)), int(round((300.0 - y) * SCREEN_H / 600.0))


def tile_position(index):
    """Centre of board tile `index` in world units."""
    row, col = divmod(index, 10)
    x = 60.0 * col - 250.0
    if row % 2 == 0:
        x -= 30.0
    return x, 200.0 - 50.0 * row


class Shot:
    """One screenshot as raw RGB rows."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            data = f.read()
        # P6 header: magic, width, height, maxval, one whitespace byte.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not a binary PPM: %s" % path)
        self.w, self.h = int(fields[1]), int(fields[2])
        self.pixels = data[pos:pos + self.w * self.h * 3]

    def mean_rgb(self, box=None):
        """Mean (r, g, b) in 0..1 over box = (x0, y0, x1, y1) in screen pixels (end exclusive)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.w, x1), min(self.h, y1)
        if x1 <= x0 or y1 <= y0:
            return (0.0, 0.0, 0.0)
        sums = [0, 0, 0]
        stride = self.w * 3
        for y in range(y0, y1):
            row = self.pixels[y * stride + x0 * 3:y * stride + x1 * 3]
            sums[0] += sum(row[0::3])
            sums[1] += sum(row[1::3])
            sums[2] += sum(row[2::3])
        n = 255.0 * (x1 - x0) * (y1 - y0)
        return (sums[0] / n, sums[1] / n, sums[2] / n)

    def brightness(self, box=None):
        r, g, b = self.mean_rgb(box)
        return (r + g + b) / 3.0

    def thumb(self, cols=32, rows=24):
        """Grey block means over a cols x rows grid, for comparing whole pictures."""
        out = []
        for j in range(rows):
            for i in range(cols):
                box = (i * self.w // cols, j * self.h // rows, (i + 1) * self.w // cols, (j + 1) * self.h // rows)
                out.append(self.brightness(box))
        return out

    def world_box_mean(self, x0, y0, x1, y1):
        """Mean colour over a world-unit rectangle (x0 < x1, y0 < y1)."""
        sx0, sy1 = world_to_screen(x0, y0)
        sx1, sy0 = world_to_screen(x1, y1)
        return self.mean_rgb((sx0, sy0, sx1, sy1))


def image_thumb(png_path, cols=32, rows=24):
    """The same grid of grey means for an image file, composited on black and stretched to the screen."""
    raw = subprocess.run(["convert", png_path, "-background", "black", "-flatten", "-resize",
                          "%dx%d!" % (cols, rows), "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return [(raw[k] + raw[k + 1] + raw[k + 2]) / (3.0 * 255.0) for k in range(0, len(raw), 3)]


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    va = sum((x - ma) ** 2 for x in a)
    vb = sum((y - mb) ** 2 for y in b)
    if va <= 1e-12 or vb <= 1e-12:
        return 0.0
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / math.sqrt(va * vb)


def mean_abs_diff(a, b):
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)


def percentile(sorted_values, p):
    if not sorted_values:
        return float("nan")
    k = min(len(sorted_values) - 1, max(0, int(math.ceil(p / 100.0 * len(sorted_values))) - 1))
    return sorted_values[k]


def read_frame_log(path):
    """The logged frames as (state, work ms, delta ms) in order; None when no log was written."""
    frames = []
    try:
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) != 3:
                    continue
                try:
                    frames.append((int(parts[0]), float(parts[1]), float(parts[2])))
                except ValueError:
                    continue
    except OSError:
        return None
    return frames


def summarise_frame_log(path, out=sys.stdout):
    """Per-state median / p99 / max of the logged frame work, in ms and as a share of a 60 Hz frame."""
    frames = read_frame_log(path)
    if frames is None:
        print("frame log: none written (%s)" % path, file=out)
        return {}, []
    per_state = {}
    order = []
    for state, ms, _ in frames:
        if not order or order[-1] != state:
            order.append(state)
        per_state.setdefault(state, []).append(ms)
    budget = 1000.0 / 60.0
    figures = {}
    for state in sorted(per_state):
        v = sorted(per_state[state])
        med, p99, mx = percentile(v, 50), percentile(v, 99), v[-1]
        figures[state] = (len(v), med, p99, mx)
        print("frame work %-12s frames %6d  median %6.2f ms (%.2f)  p99 %6.2f ms (%.2f)  max %6.2f ms (%.2f)"
              % (STATE_NAMES.get(state, str(state)), len(v), med, med / budget, p99, p99 / budget, mx, mx / budget),
              file=out)
    return figures, order


class CheckFailed(Exception):
    pass


class Game:
    """One run of the real game on its own X server, in a private copy of the game folder."""

    def __init__(self, name, seed=1, audio="dummy", wm=False, resources=None, exe=None, env=None,
                 keep_scores=None, prepare=None, args=None):
        self.name = name
        self.args = list(args or [])
        self.bin_dir = os.environ.get("QM_BIN_DIR") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))
        self.exe = exe or os.path.join(self.bin_dir, "quillmoor")
        self.resources = resources or os.path.join(self.bin_dir, "Resources")
        self.artifacts = os.path.join(os.environ.get("QM_ARTIFACTS", os.path.join(self.bin_dir, "e2e-artifacts")), name)
        shutil.rmtree(self.artifacts, ignore_errors=True)
        os.makedirs(self.artifacts, exist_ok=True)
        self.work = tempfile.mkdtemp(prefix="qm-e2e-%s-" % name)
        shutil.copytree(self.resources, os.path.join(self.work, "Resources"), symlinks=False,
                        ignore=shutil.ignore_patterns("Scores.txt", "Records.txt*", "replays"))
        os.symlink(self.exe, os.path.join(self.work, "quillmoor"))
        self.program = os.path.join(self.work, "quillmoor")
        if keep_scores is not None:
            with open(self.scores_path, "w") as f:
                f.write(keep_scores)
        if prepare:
            prepare(self)
        self.seed = seed
        self.audio = audio
        # QM_WM=1 runs the game under a small window manager instead of on the bare server
        self.wm = wm or os.environ.get("QM_WM") == "1"
        self.extra_env = env or {}
        self.xvfb = None
        self.wm_proc = None
        self.proc = None
        self.wid = None
        self.failures = 0
        self.shot_count = 0
        self.frame_log = os.path.join(self.work, "frames.log")
        self.audio_file = os.path.join(self.work, "audio.raw")
        self.stdout_path = os.path.join(self.work, "stdout.log")
        self.display = None
        self.launch_prefix = []

    # ---- set-up and tear-down ---------------------------------------------------------------

    @property
    def scores_path(self):
        return os.path.join(self.work, "Resources", "Scores.txt")

    def start_x(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                                      "-nolisten", "tcp", "-noreset"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        deadline = time.time() + 20
        while not number.endswith(b"\n") and time.time() < deadline:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
        os.close(r)
        if not number.strip():
            raise CheckFailed("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        if self.wm:
            self.wm_proc = subprocess.Popen(["jwm"], env=self.x_env(), stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def x_env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("XAUTHORITY", None)
        return env

    def game_env(self):
        env = self.x_env()
        env["SDL_VIDEODRIVER"] = "x11"
        env["LIBGL_ALWAYS_SOFTWARE"] = "1"
        # Settings and saves of each run stay in its own folder.
        env["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        env["XDG_DATA_HOME"] = os.path.join(self.work, "data")
        env["SDL_AUDIODRIVER"] = self.audio
        if self.audio == "disk":
            env["SDL_DISKAUDIOFILE"] = self.audio_file
        if self.seed is not None:
            env["QUILLMOOR_SEED"] = str(self.seed)
        env["QUILLMOOR_FRAME_LOG"] = self.frame_log
        env.update(self.extra_env)
        return env

    def launch(self):
        """Starts the game and waits for its window."""
        if self.xvfb is None:
            self.start_x()
        self.launched_at = time.time()
        self.proc = subprocess.Popen(self.launch_prefix + [self.program] + self.args,
                                     cwd=self.work,
                                     env=self.game_env(),
                                     stdout=open(self.stdout_path, "wb"), stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.wid = None
        deadline = time.time() + 30
        while time.time() < deadline and self.proc.poll() is None:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], env=self.x_env(),
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.wid = out[-1]
                break
            time.sleep(0.05)
        if self.wid is None:
            raise CheckFailed("no game window appeared (exit code %s); output:\n%s" % (self.proc.poll(), self.output()))
        self.window_at = time.time()
        return self

    def verify(self, replay):
        """The game's headless check of a replay, with no display and no sound device: (exit code, stdout)."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER")}
        r = subprocess.run([os.path.join(self.work, "quillmoor"), "--verify", replay], cwd=self.work, env=env,
                           capture_output=True, text=True, timeout=120)
        return r.returncode, r.stdout

    def replays(self):
        """The attempts the game kept by itself, oldest first."""
        folder = os.path.join(self.work, "Resources", "replays")
        return [os.path.join(folder, n) for n in sorted(os.listdir(folder))] if os.path.isdir(folder) else []

    def output(self):
        try:
            with open(self.stdout_path, "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def wait_exit(self, timeout):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self, sig=signal.SIGKILL):
        if self.proc and self.proc.poll() is None:
            os.kill(self.proc.pid, sig)
            self.proc.wait(timeout=10)

    def stop(self):
        self.kill()
        for p in (self.wm_proc, self.xvfb):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
        self.xvfb = None
        self.wm_proc = None

    def cleanup(self):
        self.stop()
        # The frame log outlives the work folder, for tests/e2e/frame_report.py.
        if os.path.exists(self.frame_log):
            shutil.copy(self.frame_log, os.path.join(self.artifacts, "frames-%d.log" % self.shot_count))
            self.shot_count += 1
        if self.failures == 0 and not os.environ.get("QM_KEEP"):
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("kept the work folder %s" % self.work)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if exc[0] is not None:
            self.failures += 1
            try:
                self.save_shot("exception")
            except Exception:
                pass
            print("game output:\n" + self.output()[-3000:])
        self.cleanup()
        return False

    # ---- checks -----------------------------------------------------------------------------

    def check(self, ok, what, shot=None):
        if ok:
            print("ok   %s" % what)
        else:
            self.failures += 1
            print("FAIL %s" % what)
            saved = self.save_shot("fail", shot)
            if saved:
                print("     screenshot: %s" % saved)
        sys.stdout.flush()
        return ok

    def require(self, ok, what, shot=None):
        if not self.check(ok, what, shot):
            raise CheckFailed(what)

    def save_shot(self, tag, shot=None):
        if shot is None:
            if self.xvfb is None:
                return None
            shot = self.shot()
        dest = os.path.join(self.artifacts, "%02d-%s.png" % (self.shot_count, tag))
        self.shot_count += 1
        subprocess.run(["convert", shot.path, dest], capture_output=True)
        return dest

    # ---- screen and input -------------------------------------------------------------------

    def shot(self):
        path = os.path.join(self.work, "shot.ppm")
        subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:" + path], env=self.x_env(), check=True,
                       capture_output=True)
        return Shot(path)

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.x_env(), check=False, capture_output=True)

    def move(self, x, y):
        sx, sy = world_to_screen(x, y)
        self.xdo("mousemove", sx, sy)

    def click(self, x, y, hold=0.12):
        # A press and release inside one frame never shows in polled state: hold the button.
        self.move(x, y)
        time.sleep(0.1)
        self.xdo("mousedown", 1)
        time.sleep(hold)
        self.xdo("mouseup", 1)
        time.sleep(0.1)

    def key(self, name, hold=0.1):
        self.xdo("keydown", name)
        time.sleep(hold)
        self.xdo("keyup", name)
        time.sleep(0.05)

    def drag(self, a, b, steps=8):
        """Press on world point a, move to b through a few steps (each seen by some frame), release."""
        self.move(*a)
        time.sleep(0.12)
        self.xdo("mousedown", 1)
        time.sleep(0.12)
        for k in range(1, steps + 1):
            t = k / float(steps)
            self.move(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            time.sleep(0.05)
        time.sleep(0.15)
        self.xdo("mouseup", 1)
        time.sleep(0.12)

    def close_window(self):
        tool = os.environ.get("QM_XCLOSE") or os.path.join(self.bin_dir, "tests", "zk_xclose")
        subprocess.run([tool, self.wid], env=self.x_env(), check=False)

    def wait_for(self, predicate, timeout, interval=0.2):
        """Polls predicate(shot) until true; returns the last shot or None on timeout."""
        deadline = time.time() + timeout
        last = None
        while time.time() < deadline:
            if self.proc and self.proc.poll() is not None:
                return None
            last = self.shot()
            if predicate(last):
                return last
            time.sleep(interval)
        return None

    # ---- screens by picture -----------------------------------------------------------------

    _thumbs = {}

    def ref_thumb(self, image):
        path = os.path.join(self.work, "Resources", image)
        if path not in Game._thumbs:
            Game._thumbs[path] = image_thumb(path)
        return Game._thumbs[path]

    def looks_like(self, shot, image, threshold=0.8):
        return correlation(shot.thumb(), self.ref_thumb(image)) >= threshold

    # ---- files ------------------------------------------------------------------------------

    def read_scores(self):
        try:
            with open(self.scores_path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def frame_figures(self):
        return summarise_frame_log(self.frame_log)


def run(main):
    """Runs a scenario function; exit code 0 only when every check passed."""
    try:
        failures = main()
    except CheckFailed as e:
        print("stopped: %s" % e)
        failures = 1
    sys.stdout.flush()
    sys.exit(1 if failures else 0)


def composite_thumb(bg_png, fg_png, box, cols=8, rows=8):
    """Grid of RGB means that screen box (x0, y0, x1, y1) would show with fg_png drawn over bg_png,
    both stretched as the game stretches them (bg over the whole screen, fg over the box)."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    raw = subprocess.run(["convert", bg_png, "-resize", "%dx%d!" % (SCREEN_W, SCREEN_H), "-crop",
                          "%dx%d+%d+%d" % (w, h, x0, y0), "+repage", "(", fg_png, "-filter", "point", "-resize",
                          "%dx%d!" % (w, h), "+filter", ")", "-composite", "-resize", "%dx%d!" % (cols, rows), "-depth", "8",
                          "rgb:-"], check=True, capture_output=True).stdout
    return [v / 255.0 for v in raw]


def region_thumb(shot, box, cols=8, rows=8):
    x0, y0, x1, y1 = box
    out = []
    for j in range(rows):
        for i in range(cols):
            out.extend(shot.mean_rgb((x0 + i * (x1 - x0) // cols, y0 + j * (y1 - y0) // rows,
                                      x0 + (i + 1) * (x1 - x0) // cols, y0 + (j + 1) * (y1 - y0) // rows)))
    return out


def world_box(cx, cy, hx, hy):
    """Screen box of the world rectangle centred on (cx, cy) with half sizes hx, hy."""
    sx0, sy0 = world_to_screen(cx - hx, cy + hy)
    sx1, sy1 = world_to_screen(cx + hx, cy - hy)
    return (sx0, sy0, sx1, sy1)


def best_match(game, shot, centre, half, candidates, background="MenuBG.png", part="top"):
    """Which of the candidate images is drawn at world rectangle (centre, half) over the background.
    Only the top half is compared by default: the cursor that hovers a button covers its lower corner."""
    cx, cy = centre
    hx, hy = half
    full = world_box(cx, cy, hx, hy)
    rows = 8
    if part == "top":
        sub = world_box(cx, cy + hy / 2.0, hx, hy / 2.0)
        keep = rows // 2
    else:
        sub = full
        keep = rows
    seen = region_thumb(shot, sub, 8, keep)
    res = os.path.join(game.work, "Resources")
    scores = {}
    for name in candidates:
        expected = composite_thumb(os.path.join(res, background), os.path.join(res, name), full, 8, rows)
        scores[name] = mean_abs_diff(seen, expected[:8 * keep * 3])
    best = min(scores, key=scores.get)
    return best, scores


# ---- shared steps of the scenarios ---------------------------------------------------------------

LEVEL_BUTTONS = [(-350, 50), (-275, -75), (-50, -225), (0, 100), (75, 210), (330, 80)]
PARK = (100, -280)  # hovers nothing on any screen
# The confirmation's Yes and No, the pause menu's Quit and the main menu's Exit.
YES, NO = (-75, -25), (75, -25)
QUIT = (0, -110)
EXIT = (300, -230)


def skip_to_menu(g):
    """Skips the splash with space and waits for the menu after its loading screen."""
    time.sleep(0.3)
    g.key("space")
    return wait_menu(g)


def confirm_star_key(g, key):
    """D or S on the main menu, then Yes on the question it asks."""
    g.key(key)
    time.sleep(0.3)
    g.click(*YES)
    g.move(*PARK)
    time.sleep(0.2)


def wait_menu(g, timeout=60):
    return g.wait_for(lambda s: g.looks_like(s, "MenuBG.png"), timeout) is not None


LEVEL_BACKGROUND = {1: "BG.png", 2: "BG.png", 3: "BG3.png", 4: "BG4.png", 5: "BG5.png", 6: "BG6.png"}


def is_level(g, s, level=None):
    """The play state runs: its pause button stands over the level's background."""
    if correlation(s.thumb(), g.ref_thumb("NextScreen.png")) >= 0.8:
        return False
    box = world_box(330, 250, 30, 30)
    seen = region_thumb(s, box)
    res = os.path.join(g.work, "Resources")
    names = [LEVEL_BACKGROUND[level]] if level else sorted(set(LEVEL_BACKGROUND.values()))
    for name in names:
        key = ("pause-button", name)
        if key not in Game._thumbs:
            Game._thumbs[key] = composite_thumb(os.path.join(res, name), os.path.join(res, "button-pauseU.png"), box)
        if mean_abs_diff(seen, Game._thumbs[key]) < 0.07:
            return True
    return False


# The mode panel an open level's button brings up: row n's button (0 Play, then the level's challenges,
# then Endless) and Back.
def mode_row(n):
    return (-240, 145 - 62 * n)


MODE_BACK = (0, -228)


def wait_mode_panel(g, timeout=10):
    return g.wait_for(lambda s: g.looks_like(s, "modeBG.png", 0.8), timeout) is not None


def open_mode_panel(g, level):
    """Clicks an open level's button and waits for its mode panel."""
    x, y = LEVEL_BUTTONS[level - 1]
    g.click(x - 27, y - 27)
    return wait_mode_panel(g)


def enter_level(g, level=1, through_menu=True, row=0):
    """Clicks the level's button and the panel's row (when through_menu: Play unless said), and waits
    through the next screen into the level."""
    if through_menu:
        if not open_mode_panel(g, level):
            return False
        g.click(*mode_row(row))
    # Generous limits: on a busy machine the frame-counted screens take longer than their nominal time.
    if g.wait_for(lambda s: g.looks_like(s, "NextScreen.png", 0.9), 20) is None:
        return False
    g.move(*PARK)
    return g.wait_for(lambda s: is_level(g, s, level), 45) is not None


class AudioTap:
    """Reads what the disk audio driver wrote since the last look."""

    def __init__(self, path):
        self.path = path
        self.offset = self.size()

    def size(self):
        try:
            return os.path.getsize(self.path)
        except OSError:
            return 0

    def listen(self, seconds=0.8):
        """Bytes written over the next `seconds`; returns (count, non-zero count)."""
        self.offset = self.size()
        time.sleep(seconds)
        end = self.size()
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read(max(0, end - self.offset))
        except OSError:
            data = b""
        self.offset = end
        return len(data), len(data) - data.count(0)


def placed_thumb(game, image, centre, half, cols=32, rows=24):
    """Grey grid of a screen that shows only `image` at world rectangle (centre, half), black elsewhere."""
    key = (image, centre, half)
    if key not in Game._thumbs:
        x0, y0, x1, y1 = world_box(centre[0], centre[1], half[0], half[1])
        raw = subprocess.run(["convert", "-size", "%dx%d" % (SCREEN_W, SCREEN_H), "xc:black", "(",
                              os.path.join(game.work, "Resources", image), "-resize", "%dx%d!" % (x1 - x0, y1 - y0),
                              ")", "-geometry", "+%d+%d" % (x0, y0), "-composite", "-resize", "%dx%d!" % (cols, rows),
                              "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        Game._thumbs[key] = [(raw[k] + raw[k + 1] + raw[k + 2]) / (3.0 * 255.0) for k in range(0, len(raw), 3)]
    return Game._thumbs[key]


def button_shows(game, shot, centre, pairs, half=(60, 30)):
    """Which (button image, panel image) pair best explains the button drawn at centre."""
    scores = {}
    for fg, bg in pairs:
        best, s = best_match(game, shot, centre, half, [fg], background=bg)
        scores[fg] = round(s[fg], 4)
    return min(scores, key=scores.get), scores


SHAPE_ROWS = {  # on-board tile index ranges per row, for each board shape
    3: [(5, 5), (14, 15), (24, 26), (33, 36), (43, 47), (52, 57), (63, 67), (73, 76), (84, 86), (94, 95)],
    4: [(3, 7), (12, 17), (22, 28), (31, 38), (41, 49), (50, 59), (61, 69), (71, 78), (82, 88), (92, 97)],
    5: [(5, 5), (14, 15), (24, 26), (33, 36), (43, 47), (52, 57), (62, 68), (71, 78), (81, 89), (90, 99)],
    6: [(r * 10, r * 10 + 9) for r in range(10)],
}
LEVEL_SHAPE = {1: 3, 2: 5, 3: 6, 4: 6, 5: 5, 6: 4}
CRYSTAL_TILE = 55


def board_tiles(level):
    return [i for a, b in SHAPE_ROWS[LEVEL_SHAPE[level]] for i in range(a, b + 1)]


def tile_patches(shot, level):
    """Mean colour of the centre of every on-board tile but the crystal's."""
    out = {}
    for i in board_tiles(level):
        if i == CRYSTAL_TILE:
            continue
        x, y = tile_position(i)
        out[i] = shot.world_box_mean(x - 12, y - 14, x + 12, y + 14)
    return out


def find_towers(shot, level, threshold=0.12):
    """Tiles whose centre looks unlike a bare tile: a tower (or a monster) stands there."""
    patches = tile_patches(shot, level)
    ref = [sorted(c[k] for c in patches.values())[len(patches) // 2] for k in range(3)]
    dist = {i: sum(abs(c[k] - ref[k]) for k in range(3)) / 3.0 for i, c in patches.items()}
    return sorted(i for i, d in dist.items() if d > threshold), dist


def wait_towers(g, level, count, timeout=15.0, ignore=()):
    """Waits until exactly `count` towers stand clearly on the board (the countdown digit gone)."""
    deadline = time.time() + timeout
    last = None
    while time.time() < deadline:
        s = g.shot()
        towers, dist = find_towers(s, level, 0.2)
        towers = [t for t in towers if t not in ignore]
        rest = [d for i, d in dist.items() if i not in towers and i not in ignore]
        last = (towers, s)
        if len(towers) == count and (not rest or max(rest) < 0.1):
            return towers, s
        time.sleep(0.15)
    return (last[0] if last else []), (last[1] if last else None)


def jump_drag(g, a, b, pace=1.0):
    """Holds the button on world point a and jumps the cursor to b, so nothing in between is crossed.
    At pace 1 each step is held for several frames even when the game runs well below 60 frames per
    second; a smaller pace is quicker."""
    g.move(*a)
    time.sleep(0.3 * pace)
    g.xdo("mousedown", 1)
    time.sleep(0.4 * pace)
    g.move(*b)
    time.sleep(0.5 * pace)
    g.xdo("mouseup", 1)
    time.sleep(0.3 * pace)
    g.move(*PARK)
    time.sleep(0.3 * pace)


def drag_tower(g, origin, target):
    """A tower dragged from one tile to another (jump_drag)."""
    jump_drag(g, tile_position(origin), tile_position(target))
