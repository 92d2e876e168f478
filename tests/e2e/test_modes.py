#!/usr/bin/env python3
# test_modes.py -- the ways to play by X input: the mode panel after a click on an open level (Play lit,
# Escape and Back return), a challenge chosen on it and won from the input of its kept winning replay,
# the run of the day played from the level select; their records in Records.txt beside the progress
# file, which they leave alone, and their replays.
import datetime
import os
import re
import time

import e2elib as E
import replaylib

# A kept winning replay whose input all falls in the level's first countdown, before anything moves:
# the same drags by X input then meet the same board, whatever the frame they land in.
KEPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "modes", "level3-scarce-timber.qmreplay")
COUNTDOWN_FRAMES = 120

PAUSE_QUIT = (0, -110)
DAILY = (-300, -245)
WIN_BACK = (75, -155)


def panel_lit(g, row):
    """Which of Play's two images row 0 shows, or a challenge row's."""
    names = ["btnPlayU.png", "btnPlayH.png"] if row == 0 else ["btnChallengeU.png", "btnChallengeH.png"]
    best, scores = E.best_match(g, g.shot(), E.mode_row(row), (60, 30), names, background="modeBG.png")
    return best.endswith("H.png"), scores


def leave_level(g):
    """Pause, Quit, Yes: back on the level select."""
    g.key("Escape")
    time.sleep(0.5)
    g.click(*PAUSE_QUIT)
    time.sleep(0.4)
    g.click(*E.YES)
    return E.wait_menu(g)


def world(design):
    return (design[0] - 400, 300 - design[1])


def replay_drags(g, presses):
    """Each press of the replay as a quick drag from its tile to where it was let go."""
    for _, down_at, _, up_at in presses:
        E.jump_drag(g, world(down_at), world(up_at), pace=0.25)


def records(g):
    path = os.path.join(g.work, "Resources", "Records.txt")
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


def main():
    kept = replaylib.read(KEPT)[0]
    presses = replaylib.presses(kept)
    if not presses or presses[-1][2] > COUNTDOWN_FRAMES or kept.mode_kind != 1:
        print("stopped: %s is no challenge won by input in its first countdown" % KEPT)
        return 1
    # The level as the replay met it: the generator as it started, and its level open.
    with E.Game("modes", seed=kept.rand_state,
                keep_scores="Level1:1\nLevel2:1\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n") as g:
        g.launch()
        g.require(E.skip_to_menu(g), "the main menu appears")

        # The panel, and the two ways back from it.
        g.require(E.open_mode_panel(g, 1), "a click on level 1 opens its mode panel")
        g.move(300, 0)
        time.sleep(0.5)
        lit, scores = panel_lit(g, 0)
        g.check(lit, "Play is the lit choice while the cursor is on none (%s)" % scores)
        g.save_shot("panel")
        g.key("Escape")
        g.require(E.wait_menu(g, 10), "Escape returns to the level select")
        g.require(E.open_mode_panel(g, 1), "the panel opens again")
        g.move(*E.mode_row(1))
        time.sleep(0.5)
        lit, scores = panel_lit(g, 1)
        g.check(lit, "the challenge under the cursor is lit (%s)" % scores)
        g.click(*E.MODE_BACK)
        g.require(E.wait_menu(g, 10), "Back returns to the level select")

        # The kept replay's challenge, chosen on its level's panel, won with the replay's own drags.
        level, row = kept.level, kept.challenge + 1
        g.require(E.open_mode_panel(g, level), "a click on level %d opens its panel" % level)
        g.click(*E.mode_row(row))
        g.require(g.wait_for(lambda s: g.looks_like(s, "NextScreen.png", 0.9), 20) is not None,
                  "the challenge row leads to the next screen")
        g.move(*E.PARK)
        g.require(g.wait_for(lambda s: E.is_level(g, s, level), 45, interval=0.05) is not None,
                  "level %d starts" % level)
        replay_drags(g, presses)
        g.key("3")
        won = g.wait_for(lambda s: g.looks_like(s, "WinScreen.png", 0.7), 240)
        g.require(won is not None, "the challenge is won")
        g.save_shot("challenge-won")
        g.click(*WIN_BACK)
        g.require(E.wait_menu(g), "the win panel's Back returns to the level select")
        text = records(g)
        m = re.search(r"^challenge %d ([a-z-]+) ([123])$" % level, text, re.M)
        g.check(text.startswith("Quillmoor records 1\n") and m is not None,
                "Records.txt holds the challenge won (%r)" % text)
        with open(g.scores_path) as f:
            g.check(f.read().startswith("Level1:1\nLevel2:1\nLevel3:0\n"), "the progress file is left as it was")

        # The level select shows its mark, the panel the record.
        g.move(*E.PARK)
        time.sleep(0.5)
        g.save_shot("level-select-after-win")
        g.require(E.open_mode_panel(g, level), "the panel opens once more")
        g.move(300, 0)
        time.sleep(0.5)
        g.save_shot("panel-after-win")
        g.key("Escape")
        g.require(E.wait_menu(g, 10), "and closes")

        # The run of the day, open whatever its level once every level has a star.
        E.confirm_star_key(g, "d")
        g.click(*DAILY)
        g.require(g.wait_for(lambda s: g.looks_like(s, "NextScreen.png", 0.9), 20) is not None,
                  "the day's button leads to the next screen")
        g.move(*E.PARK)
        g.require(g.wait_for(lambda s: E.is_level(g, s), 45) is not None, "the day's level starts")
        time.sleep(3.0)
        g.require(leave_level(g), "the day's run left through the pause menu")
        today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
        text = records(g)
        m = re.search(r"^day %s ([1-6]) ([a-z-]+) 0 (daily-%s\.qmreplay)$" % (today, today), text, re.M)
        g.check(m is not None, "Records.txt holds today's run, played and not won, with its replay (%r)" % text)
        if m:
            kept = os.path.join(g.work, "Resources", "replays", m.group(3))
            rc, out = g.verify(kept)
            g.check(rc == 0 and re.fullmatch(r"replay ok: \d+ frames, level %s, run of the day, challenge [^,]+, left\n"
                                             % m.group(1), out) is not None,
                    "the day's kept replay checks as that run (%s: %r)" % (rc, out))
        attempts = [p for p in g.replays() if not os.path.basename(p).startswith("daily-")]
        g.check(len(attempts) == 2, "each attempt kept its own replay too (%s)" % attempts)
        if attempts:
            # The kept input reached the game as the kept replay holds it: the same presses, where they were.
            mine = replaylib.presses(replaylib.read(attempts[0])[0])
            near = lambda a, b: abs(a[0] - b[0]) <= 2 and abs(a[1] - b[1]) <= 2
            same = len(mine) == len(presses) and all(near(m[1], k[1]) and near(m[3], k[3]) for m, k in zip(mine, presses))
            g.check(same, "the attempt's replay holds the kept replay's presses (%s, kept %s)" %
                    ([(m[1], m[3]) for m in mine], [(k[1], k[3]) for k in presses]))
            rc, out = g.verify(attempts[0])
            g.check(rc == 0 and re.fullmatch(r"replay ok: \d+ frames, level %d, challenge [^,]+, won with [123] stars\n"
                                             % level, out) is not None,
                    "the challenge's replay checks as won (%s: %r)" % (rc, out))
        with open(g.scores_path) as f:
            g.check(f.read().startswith("Level1:1\nLevel2:1\nLevel3:0\n"), "nor does the day's run write it")
        return g.failures


if __name__ == "__main__":
    E.run(main)
