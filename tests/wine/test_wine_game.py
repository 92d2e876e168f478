#!/usr/bin/env python3
# test_wine_game.py RUN -- the Windows build, unzipped into a folder of its own, under Wine on a virtual
# X server, driven through X input as the Linux end-to-end runs are:
#   level_win     the scripted player of test_level_win.py wins level 1; the progress file with its
#                 star is in the prefix's AppData, a second copy started meanwhile is refused, and the
#                 Linux build checks the attempts the game kept; the menu and the level are kept as
#                 screenshots among the artifacts
#   no_resources  no Resources folder beside quillmoor.exe: a message box with one line, exit code 1
#   logoff        the session ends during a level: saved as after SIGTERM on Linux, exit code 0
#   hostile       the hostile-file table against the player's files and the game's data: one line each,
#                 and the game plays on with what it has
import os
import shutil
import subprocess
import sys
import time

import winelib as W

E = W.E
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import test_level_win  # noqa: E402


def second_copy_refused(g):
    """A second start while the first runs: one line naming the lock, a message box, exit code 1."""
    second = subprocess.Popen(["wine", g.program, "--window"], cwd=g.work, env=g.game_env(), stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT)
    box = g.message_box()
    g.check(box is not None, "the second copy shows a message box")
    if box:
        g.save_shot("second-copy")
        g.xdo("windowactivate", "--sync", box)
        g.xdo("key", "Return")
    out = second.communicate(timeout=30)[0].decode(errors="replace")
    lines = [l for l in out.splitlines() if l.startswith("quillmoor:")]
    g.check(second.returncode == 1 and len(lines) == 1 and "another copy is already running" in lines[0]
            and "Quillmoor/quillmoor.lock" in lines[0],
            "the second copy says why in one line and exits with 1 (%s: %r)" % (second.returncode, lines))


def level_win():
    with W.WineGame("wine_level_win", seed=7) as g:
        original_skip = E.skip_to_menu

        def skip_then_second_copy(game):
            ok = original_skip(game)
            if ok:
                second_copy_refused(game)
            return ok

        E.skip_to_menu = skip_then_second_copy
        test_level_win.play(g)
        E.skip_to_menu = original_skip
        g.check(os.path.isfile(os.path.join(W.player_folder(), "Scores.txt")),
                "the progress file is in %APPDATA%\\Quillmoor\\")
        return g.failures


def no_resources():
    with W.WineGame("wine_no_resources", folder_setup=lambda g: shutil.rmtree(os.path.join(g.work, "Resources"))) as g:
        g.start_x()
        proc = subprocess.Popen(["wine", g.program], cwd=g.work, env=g.game_env(), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT)
        box = g.message_box()
        g.check(box is not None, "a message box says what is missing")
        if box:
            g.save_shot("message-box")
            g.xdo("windowactivate", "--sync", box)
            g.xdo("key", "Return")
        out = proc.communicate(timeout=30)[0].decode(errors="replace")
        lines = [l for l in out.splitlines() if l.strip()]
        g.check(proc.returncode == 1, "the game exits with 1 (%s)" % proc.returncode)
        g.check(len(lines) == 1 and lines[0].startswith("quillmoor: cannot find the game's data: no Resources folder "
                                                        "beside quillmoor.exe"),
                "one line says so (%r)" % lines)
        return g.failures


# (what, where it stands, how it is damaged): the player's files in AppData and two of the game's own.
def folder(path):
    os.makedirs(path, exist_ok=True)


def empty(path):
    open(path, "wb").close()


def truncated(path):
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 3])


def huge(path):
    with open(path, "wb") as f:
        f.truncate(65 << 20)  # past every reader's cap (images 64 MiB, sounds 32 MiB, text 64 KiB)


HOSTILE = [
    ("progress file", "player", "Scores.txt", "scores: cannot read"),
    ("settings file", "player", "settings.ini", "settings.ini"),
    ("help button", "data", "btnHelpU.png", "btnHelpU.png"),
    ("menu music", "data", "47 - FOREST, FANTASY MYSTICAL FOREST AMBIENCE.ogg", "MYSTICAL FOREST"),
]
DAMAGE = [("a folder", folder), ("empty", empty), ("truncated", truncated), ("huge", huge)]


WINE_X_TEARDOWN = ("X Error of failed request:  BadWindow", "X_UnmapWindow")


def hostile():
    failures = 0
    for what, where, name, said in HOSTILE:
        for how, damage in DAMAGE:
            if how == "truncated" and name.endswith((".txt", ".ini", ".ogg")):
                continue  # a cut text file or stream is a shorter one: read, or played, as far as it goes
            tag = "%s %s" % (what, how)

            def setup(g):
                base = W.player_folder() if where == "player" else os.path.join(g.work, "Resources")
                os.makedirs(base, exist_ok=True)
                path = os.path.join(base, name)
                if where == "player" and not os.path.exists(path):
                    with open(path, "w") as f:
                        f.write("Level1:1\n" if name == "Scores.txt" else "muted=true\n")
                if damage is folder and os.path.exists(path):
                    os.remove(path)
                damage(path)

            with W.WineGame("wine_hostile") as g:
                setup(g)  # after the game's folder and AppData were made afresh
                g.launch()
                menu = E.skip_to_menu(g)
                time.sleep(1.0)
                g.close_window()
                rc = g.wait_exit(20)
                out = g.output()
                lines = [l for l in out.splitlines() if said in l]
                # Wine 8's X11 driver sometimes trips over a window it already destroyed as the process
                # ends (SDL's probe window for OpenGL), and Xlib then exits with 1 after the game's own
                # clean-up; that is Wine's, and said so.
                wine_teardown = rc == 1 and all(w in out for w in WINE_X_TEARDOWN)
                if wine_teardown:
                    print("note %s: Wine's X11 driver ended the process with 1 after the game ended" % tag)
                g.check((rc == 0 or wine_teardown) and menu,
                        "%s: the game plays on and ends normally (%s)" % (tag, rc))
                # An empty progress or settings file is one with nothing in it yet: no word, the defaults.
                quiet = where == "player" and damage is empty
                g.check(len(lines) == (0 if quiet else 1), "%s: %s (%r)" % (tag, "nothing said" if quiet else
                                                                             "one line says so", lines))
                failures += g.failures
    return failures


def logoff():
    """The session ends (wineboot --end-session) during a level: the level's progress is saved, exit code 0."""
    with W.WineGame("wine_logoff") as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")
        g.require(E.enter_level(g, 1), "level 1 starts")
        g.check(g.read_scores() is None, "no progress file before the level is left")
        subprocess.run(["wineboot", "--end-session"], env=g.game_env(), capture_output=True, timeout=60)
        rc = g.wait_exit(30)
        g.check(rc == 0, "the game ends with exit code 0 (%s)" % rc)
        g.check(g.read_scores() == b"Level1:0\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n",
                "the level's progress was saved as it ended (%r)" % g.read_scores())
        return g.failures


RUNS = {"level_win": level_win, "no_resources": no_resources, "hostile": hostile, "logoff": logoff}

if __name__ == "__main__":
    E.run(RUNS[sys.argv[1]])
