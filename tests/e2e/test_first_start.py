#!/usr/bin/env python3
# test_first_start.py -- a first start with no progress file: the splash fades both logos in and out,
# the loading screen animates, only level 1 is open; then credits and how-to-play open and return,
# and Exit, Yes ends the process normally.
import time

import e2elib as E
from e2elib import EXIT, YES

LEVEL_BUTTONS = E.LEVEL_BUTTONS
HOW_TO_PLAY, CREDITS = (300, -100), (300, -165)
BACK = (180, -200)
PARK = E.PARK


def replay_splash(frames):
    """The splash timeline replayed over the logged frames' delta times: each logo's highest fade and
    the fade it was left at. The fade steps are per frame, so a game below 50 frames a second leaves
    a logo partly faded when its window closes."""
    t, fades, peaks = 0.0, [0.0, 0.0], [0.0, 0.0]
    for state, _, dt in frames:
        if state != 0:
            if t > 0.0:
                break
            continue
        t += dt / 1000.0
        if 0.5 < t < 1.5 and fades[0] < 1.0:
            fades[0] += 0.02
        if 3.0 < t < 4.0 and fades[0] > 0.0:
            fades[0] -= 0.02
        if 4.5 < t < 5.5 and fades[1] < 1.0:
            fades[1] += 0.02
        if 7.0 < t < 8.0 and fades[1] > 0.0:
            fades[1] -= 0.02
        peaks = [max(p, f) for p, f in zip(peaks, fades)]
    return [(p, max(0.0, f)) for p, f in zip(peaks, fades)]


def phases(samples):
    """Dark / bright runs of (time, brightness) samples, relative to their own peak."""
    peak = max(b for _, b in samples)
    kinds = []
    for _, b in samples:
        kind = "bright" if b > 0.6 * peak else ("dark" if b < 0.2 * peak else "mid")
        if kind != "mid" and (not kinds or kinds[-1] != kind):
            kinds.append(kind)
    mids = sum(1 for _, b in samples if 0.2 * peak < b < 0.8 * peak)
    return kinds, peak, mids


def split_logos(samples):
    """The two logos' parts of the timeline, split at the darkest moment between them."""
    between = [(b, t) for t, b in samples if 3.3 < t < 5.6]
    cut = min(between)[1] if between else 4.3
    return [x for x in samples if x[0] < cut], [x for x in samples if x[0] >= cut]


def main():
    with E.Game("first_start") as g:
        g.check(g.read_scores() is None, "no progress file before the first start")
        g.launch()
        g.move(*PARK)

        # Splash: sample the whole-screen brightness and remember one picture per bright phase.
        samples, pictures = [], []
        start = time.time()
        while time.time() - start < 9.5:
            s = g.shot()
            t = time.time() - g.window_at
            b = s.brightness()
            samples.append((t, b))
            if b > 0.01:
                pictures.append((t, b, s.thumb()))
            time.sleep(0.05)
        print("splash brightness: " + " ".join("%.1fs:%.3f" % (t, b) for t, b in samples))
        # The logos need not be equally bright, so each is judged against its own peak. How dark a logo
        # ends depends on the frame rate the game had, which its frame log tells.
        frames = E.read_frame_log(g.frame_log) or []
        fades = replay_splash(frames)
        parts = split_logos(samples)
        for n, part in enumerate(parts):
            kinds, peak, mids = phases(part)
            top = max(range(len(part)), key=lambda i: part[i][1]) if part else 0
            after = part[top:] + (parts[1][:1] if n == 0 else [])
            trough = min(b for _, b in after) / peak if after and peak > 0 else 1.0
            fade_peak, fade_left = fades[n]
            allowed = max(0.2, fade_left / fade_peak + 0.1) if fade_peak > 0 else 0.2
            g.check(kinds[:2] == ["dark", "bright"] and kinds[2:] in ([], ["dark"]) and peak > 0.003
                    and trough < allowed,
                    "logo %d: the screen goes from dark to the logo and back (saw %s, peak %.3f, ends at %.2f "
                    "of it; its timeline over %d logged frames leaves %.2f)"
                    % (n + 1, kinds, peak, trough, len(frames), fade_left / fade_peak if fade_peak else -1))
            g.check(mids >= 2, "logo %d fades in and out rather than cutting (%d samples in between)" % (n + 1, mids))
            image = ["Marrowlyn_Logo_CMYK-RED.png", "CrowfenLogo.png"][n]
            bright = [th for t, b, th in pictures if part and part[0][0] <= t <= part[-1][0] and b > 0.8 * peak]
            g.check(bool(bright) and E.correlation(bright[-1], g.ref_thumb(image)) > 0.9,
                    "logo %d is the picture %s" % (n + 1, image))

        # Loading screen: the strip and the goblin animate (successive pictures of that corner differ).
        # Their cells move every 30 frames, so look for 3 s: six moves at 60 frames a second, three at 30.
        corner = E.world_box(200, -210, 200, 60)
        views = []
        start = time.time()
        while time.time() - start < 3.0:
            s = g.shot()
            if g.looks_like(s, "MenuBG.png"):
                break
            views.append(E.region_thumb(s, corner, 16, 4))
            time.sleep(0.25)
        changes = sum(1 for a, b in zip(views, views[1:]) if E.mean_abs_diff(a, b) > 0.0005)
        g.check(len(views) >= 3 and changes >= 3, "the loading screen animates (%d changes in %d views)"
                % (changes, len(views)))

        g.require(E.wait_menu(g, 15), "the main menu follows the loading screen")

        # Only level 1 is open: level 2 hovered shows the lock and no star panel; level 1 shows the panel.
        panel = E.world_box(-85, -70, 135, 65)
        plain = E.region_thumb(g.shot(), panel, 8, 4)
        g.move(LEVEL_BUTTONS[1][0] - 27, LEVEL_BUTTONS[1][1] - 27)
        time.sleep(0.4)
        s = g.shot()
        best, scores = E.best_match(g, s, LEVEL_BUTTONS[1], (30, 30), ["btnLock.png", "btn3U.png", "btn3H.png"])
        g.check(best == "btnLock.png", "hovering level 2 shows the lock (%s)" % scores, s)
        g.check(E.mean_abs_diff(E.region_thumb(s, panel, 8, 4), plain) < 0.02,
                "hovering the locked level 2 shows no star panel", s)
        g.move(LEVEL_BUTTONS[0][0] - 27, LEVEL_BUTTONS[0][1] - 27)
        time.sleep(0.4)
        s = g.shot()
        best, scores = E.best_match(g, s, LEVEL_BUTTONS[0], (30, 30), ["btnLock.png", "btn1U.png", "btn1H.png"])
        g.check(best == "btn1H.png", "hovering level 1 highlights it (%s)" % scores, s)
        g.check(E.mean_abs_diff(E.region_thumb(s, panel, 8, 4), plain) > 0.05,
                "hovering the open level 1 shows its star panel", s)
        for n in range(1, 6):
            g.click(LEVEL_BUTTONS[n][0] - 27, LEVEL_BUTTONS[n][1] - 27)
        time.sleep(0.8)
        g.check(g.looks_like(g.shot(), "MenuBG.png"), "clicks on the locked levels 2 to 6 leave the menu as it is")

        # Credits: the roll replaces the menu; Back returns through the loading screen.
        g.click(*CREDITS)
        s = g.wait_for(lambda s: not g.looks_like(s, "MenuBG.png", 0.6), 5)
        g.check(s is not None, "Credits leaves the menu")
        time.sleep(1.5)
        g.click(*BACK)
        g.check(E.wait_menu(g, 15), "Back on the credits returns to the menu")

        # How to play: its page, then Back.
        g.click(*HOW_TO_PLAY)
        s = g.wait_for(lambda s: g.looks_like(s, "howtoplay.png"), 5)
        g.check(s is not None, "How to play shows its page")
        g.click(*BACK)
        g.check(E.wait_menu(g, 15), "Back on how-to-play returns to the menu")

        # Exit, Yes: a normal end of the process.
        g.click(*EXIT)
        time.sleep(0.4)
        s = g.shot()
        best, scores = E.best_match(g, s, (0, 0), (400, 300), ["cfmBG.png", "WinScreen.png", "pauseM.png"],
                                    part="all")
        g.check(best == "cfmBG.png", "Exit opens the confirmation (%s)" % scores, s)
        g.click(*YES)
        rc = g.wait_exit(10)
        g.check(rc == 0, "Yes ends the game with exit code 0 (got %s)" % rc)
        g.check(g.read_scores() is None, "no progress file is written when no level was played")
        g.frame_figures()
        return g.failures


if __name__ == "__main__":
    E.run(main)
