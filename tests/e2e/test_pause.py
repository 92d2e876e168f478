#!/usr/bin/env python3
# test_pause.py -- the pause menu of a level with the sound listened to: escape, Options, Mute, Back,
# Help, Quit, No, Quit, Yes to the menu, the progress file written on leaving; then closing the
# window while paused in a level ends the process normally after writing the progress file again.
import os
import time

import e2elib as E
from e2elib import NO, QUIT, YES

RESUME, RESTART, OPTIONS, HELP = (0, 20), (0, -45), (300, 180), (300, 120)
MUTE, BACK = (-75, -25), (75, -25)
ZEROS = b"Level1:0\nLevel2:0\nLevel3:0\nLevel4:0\nLevel5:0\nLevel6:0\n"


def main():
    with E.Game("pause", audio="disk") as g:
        g.launch()
        g.require(E.skip_to_menu(g), "space skips the splash to the main menu")
        tap = E.AudioTap(g.audio_file)
        size, loud = tap.listen()
        g.check(size > 0 and loud > size // 10, "the menu music plays (%d of %d bytes non-zero)" % (loud, size))
        g.require(E.enter_level(g, 1), "level 1 starts through the next screen")
        size, loud = tap.listen()
        g.check(loud > 0, "the level's ambience plays (%d of %d bytes non-zero)" % (loud, size))

        pause_ref = g.ref_thumb("pauseM.png")
        help_ref = E.placed_thumb(g, "howtoplayPause.png", (0, 0), (350, 250))

        def pause_shown(s):
            return E.correlation(s.thumb(), pause_ref) > 0.85

        g.key("Escape")
        s = g.wait_for(pause_shown, 3)
        g.check(s is not None, "escape opens the pause menu")
        size, loud = tap.listen()
        g.check(size > 0 and loud == 0, "paused play is silent (%d of %d bytes non-zero)" % (loud, size))

        g.click(*OPTIONS)
        time.sleep(0.3)
        s = g.shot()
        best, scores = E.button_shows(g, s, MUTE, [("btnMuteU.png", "optionBG.png"), ("btnYesU.png", "cfmBG.png"),
                                                   ("btnUnmuteU.png", "optionBG.png")])
        g.check(best == "btnMuteU.png", "Options opens the options panel with Mute (%s)" % scores, s)
        g.click(*MUTE)
        g.move(*E.PARK)
        time.sleep(0.3)
        s = g.shot()
        best, scores = E.button_shows(g, s, MUTE, [("btnMuteU.png", "optionBG.png"),
                                                   ("btnUnmuteU.png", "optionBG.png")])
        g.check(best == "btnUnmuteU.png", "Mute turns the button into Unmute (%s)" % scores, s)
        g.click(*BACK)
        g.move(*E.PARK)
        time.sleep(0.3)
        g.check(pause_shown(g.shot()), "Back returns to the pause menu")

        g.click(*HELP)
        time.sleep(0.3)
        s = g.shot()
        g.check(E.correlation(s.thumb(), help_ref) > 0.8, "Help opens the help panel", s)
        g.click(*QUIT)
        time.sleep(0.3)
        s = g.shot()
        g.check(E.correlation(s.thumb(), help_ref) > 0.8, "Quit does nothing while the help panel is open", s)
        g.click(*HELP)
        time.sleep(0.3)
        g.check(pause_shown(g.shot()), "Help again closes the help panel")

        confirm_pairs = [("btnYesU.png", "cfmBG.png"), ("btnMuteU.png", "optionBG.png"),
                         ("btnUnmuteU.png", "optionBG.png")]
        g.click(*QUIT)
        time.sleep(0.3)
        s = g.shot()
        best, scores = E.button_shows(g, s, YES, confirm_pairs)
        g.check(best == "btnYesU.png", "Quit asks for confirmation (%s)" % scores, s)
        g.click(*NO)
        g.move(*E.PARK)
        time.sleep(0.3)
        g.check(pause_shown(g.shot()), "No returns to the pause menu")
        g.check(g.read_scores() is None, "nothing is written while the level is still running")
        g.click(*QUIT)
        time.sleep(0.3)
        best, scores = E.button_shows(g, g.shot(), YES, confirm_pairs)
        g.check(best == "btnYesU.png", "Quit asks again (%s)" % scores)
        g.click(*YES)
        g.check(E.wait_menu(g), "Yes leads to the main menu")
        g.check(g.read_scores() == ZEROS, "leaving the level wrote the progress file (%r)" % g.read_scores())
        size, loud = tap.listen()
        g.check(size > 0 and loud == 0, "muted, the menu music is silent (%d of %d bytes non-zero)" % (loud, size))

        # Closing the window while paused in a level.
        os.remove(g.scores_path)
        g.require(E.enter_level(g, 1), "level 1 starts again")
        g.key("Escape")
        g.check(g.wait_for(pause_shown, 3) is not None, "escape pauses again")
        g.close_window()
        rc = g.wait_exit(10)
        g.check(rc == 0, "closing the window while paused ends the game with exit code 0 (got %s)" % rc)
        g.check(g.read_scores() == ZEROS, "the progress file was written on the way out (%r)" % g.read_scores())
        figures, order = g.frame_figures()
        names = [E.STATE_NAMES.get(s, str(s)) for s in order]
        g.check(names == ["splash", "menu", "next-screen", "level", "menu", "next-screen", "level"],
                "states in the frame log: %s" % " > ".join(names))
        return g.failures


if __name__ == "__main__":
    E.run(main)
