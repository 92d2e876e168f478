"""weblib.py -- the end-to-end helpers of tests/e2e (screens by picture, towers on the board, the
scripted player) driving the page in headless chromium instead of the game on an X server."""
import os
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import e2elib as E  # noqa: E402
import cdp  # noqa: E402

# The page's canvas: 800 by 600 pixels at the page's top left.
E.SCREEN_W, E.SCREEN_H = 800, 600
HOME = "/home/web_user/.local/share/quillmoor/"
KEYS = {"space": (" ", "Space", 32), "Escape": ("Escape", "Escape", 27), "F11": ("F11", "F11", 122)}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """scripts/serve-web.sh on a free port of this machine."""

    def __init__(self, top):
        self.port = free_port()
        self.proc = subprocess.Popen([os.path.join(top, "scripts", "serve-web.sh"), str(self.port)],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.said = self.proc.stdout.readline().strip()
        self.url = "http://localhost:%d/" % self.port

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


class Page:
    """The page in the browser with the methods e2elib's helpers call on a Game."""

    def __init__(self, name, browser_args=(), before_load=None, prefix=()):
        self.bin_dir = os.environ.get("QM_BIN_DIR") or os.path.join(HERE, "..", "..", "build")
        self.top = os.path.abspath(os.path.join(HERE, "..", ".."))
        self.artifacts = os.path.join(self.bin_dir, "e2e-artifacts", "web-" + name)
        os.makedirs(self.artifacts, exist_ok=True)
        # e2elib finds the reference pictures in <work>/Resources.
        self.work = tempfile.mkdtemp(prefix="qm-web-%s-" % name)
        os.symlink(os.path.abspath(os.path.join(self.bin_dir, "Resources")), os.path.join(self.work, "Resources"))
        self.proc = None
        self.xvfb = True
        self.failures = 0
        self.shot_count = 0
        self.server = Server(self.top)
        self.browser = cdp.Browser(900, 800, browser_args, prefix)
        self.browser.send("Emulation.setDeviceMetricsOverride", width=800, height=600, deviceScaleFactor=1,
                          mobile=False)
        if before_load:
            self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=before_load)
        self.pos = (0, 0)
        self.buttons = 0

    check = E.Game.check
    require = E.Game.require
    wait_for = E.Game.wait_for
    ref_thumb = E.Game.ref_thumb
    looks_like = E.Game.looks_like

    def open(self, query=""):
        self.opened = time.time()
        self.browser.navigate(self.server.url + query)

    def frames(self):
        return self.browser.eval("typeof Module === 'object' && Module.zkFrames || 0")

    def shot(self):
        png = os.path.join(self.work, "shot.png")
        self.browser.screenshot(png)
        ppm = os.path.join(self.work, "shot.ppm")
        subprocess.run(["convert", png, "-depth", "8", "ppm:" + ppm], check=True)
        return E.Shot(ppm)

    def save_shot(self, tag, shot=None):
        dest = os.path.join(self.artifacts, "%02d-%s.png" % (self.shot_count, tag))
        self.shot_count += 1
        if shot is None:
            self.browser.screenshot(dest)
        else:
            subprocess.run(["convert", shot.path, dest], capture_output=True)
        return dest

    def _mouse(self, kind, button="none"):
        self.browser.send("Input.dispatchMouseEvent", type=kind, x=self.pos[0], y=self.pos[1], button=button,
                          buttons=self.buttons, clickCount=1 if button != "none" else 0)

    def xdo(self, what, *args):
        if what == "mousedown":
            self.buttons = 1
            self._mouse("mousePressed", "left")
        elif what == "mouseup":
            self.buttons = 0
            self._mouse("mouseReleased", "left")
        else:
            raise ValueError(what)

    def move(self, x, y):
        self.pos = E.world_to_screen(x, y)
        self._mouse("mouseMoved", "left" if self.buttons else "none")

    def click(self, x, y, hold=0.12):
        self.move(x, y)
        time.sleep(0.1)
        self.xdo("mousedown")
        time.sleep(hold)
        self.xdo("mouseup")
        time.sleep(0.1)

    def key(self, name, hold=0.1):
        key, code, vk = KEYS[name]
        self.browser.send("Input.dispatchKeyEvent", type="keyDown", key=key, code=code, windowsVirtualKeyCode=vk)
        time.sleep(hold)
        self.browser.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=vk)
        time.sleep(0.05)

    def read_file(self, path):
        """A file of the page's file system as text, or None."""
        return self.browser.eval("(function(){try{return FS.readFile(%r,{encoding:'utf8'});}catch(e){return null;}})()"
                                 % path)

    def read_scores(self):
        text = self.read_file(HOME + "Scores.txt")
        return text.encode() if text is not None else None

    def notice(self):
        return self.browser.eval("(function(){var n=document.getElementById('notice');"
                                 "return n && !n.hidden ? n.textContent : '';})()")

    def errors(self):
        return self.browser.errors()

    def close(self):
        try:
            self.browser.close()
        finally:
            self.server.close()
