# winelib.py -- the end-to-end driver (tests/e2e/e2elib.py) for the Windows build under Wine: a private
# copy of the unzipped game, started with wine; the player's files in the prefix's AppData.
import glob
import os
import pwd
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2elib as E  # noqa: E402

FOLDER = os.environ["ZK_WINDOWS_FOLDER"]
PREFIX = os.environ["WINEPREFIX"]


def app_data():
    """%APPDATA% of the prefix, as a Linux path."""
    user = os.environ.get("USER") or pwd.getpwuid(os.getuid()).pw_name
    return os.path.join(PREFIX, "drive_c", "users", user, "AppData", "Roaming")


def player_folder():
    return os.path.join(app_data(), "Quillmoor")


class WineGame(E.Game):
    """The unzipped game in a folder of its own, run with wine; nothing of an earlier run's in AppData."""

    def __init__(self, name, folder_setup=None, **kw):
        super().__init__(name, resources=os.path.join(FOLDER, "Resources"), exe=os.path.join(FOLDER, "quillmoor.exe"),
                         **kw)
        for entry in os.listdir(FOLDER):
            if entry != "Resources":
                src = os.path.join(FOLDER, entry)
                (shutil.copytree if os.path.isdir(src) else shutil.copy)(src, os.path.join(self.work, entry))
        if folder_setup:
            folder_setup(self)
        self.program = os.path.join(self.work, "quillmoor.exe")
        self.launch_prefix = ["wine"]
        shutil.rmtree(player_folder(), ignore_errors=True)

    @property
    def scores_path(self):
        return os.path.join(player_folder(), "Scores.txt")

    def game_env(self):
        env = super().game_env()
        # Windows' own video driver, and the folders Windows gives, not the Linux runs' ones.
        for k in ("SDL_VIDEODRIVER", "XDG_CONFIG_HOME", "XDG_DATA_HOME"):
            env.pop(k, None)
        return env

    def replays(self):
        folder = os.path.join(player_folder(), "replays")
        return [os.path.join(folder, n) for n in sorted(os.listdir(folder))] if os.path.isdir(folder) else []

    def verify(self, replay):
        """The Linux build's headless check of a replay the Windows build kept."""
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        r = subprocess.run([os.path.join(self.bin_dir, "quillmoor"), "--verify", replay], cwd=self.bin_dir, env=env,
                           capture_output=True, text=True, timeout=120)
        return r.returncode, r.stdout

    def message_box(self, timeout=20):
        """The id of a visible "Quillmoor" window (the message box), or None."""
        deadline = E.time.time() + timeout
        while E.time.time() < deadline:
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quillmoor$"], env=self.x_env(),
                                 capture_output=True, text=True).stdout.split()
            if out:
                return out[-1]
            E.time.sleep(0.2)
        return None
