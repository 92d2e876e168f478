#!/usr/bin/env python3
# test_page_faults.py -- the page when things go wrong: IndexedDB refused (as in a private window)
# plays with saving off and says so in one line; a corrupted progress file in IndexedDB reads as the
# desktop reads it (the lines up to the first bad value count); no WebGL gives a message on the page;
# sound waits for the player's first key, as browsers require; Exit leaves a line saying the game ended;
# F11 asks the browser for fullscreen and leaves it again.
import time

import weblib as W

E = W.E
# Private windows refuse the database when it is opened.
REFUSE_IDB = """IDBFactory.prototype.open = function () {
  throw new DOMException("The user denied permission to access the database.", "SecurityError"); };"""
CORRUPT = "Level1:2\nLevel2:\x01\x02garbage\nLevel3:3\n"


def to_menu(g):
    time.sleep(0.5)
    g.key("space")
    return g.wait_for(lambda s: g.looks_like(s, "MenuBG.png"), 60) is not None


def level_opens(g, level):
    """Clicks the level's button and says whether its mode panel, which only an open level has, follows."""
    return E.open_mode_panel(g, level)


def refused_storage():
    g = W.Page("faults-storage", before_load=REFUSE_IDB)
    try:
        g.open()
        g.require(g.wait_for(lambda s: g.frames() > 0, 30) is not None, "the game runs without IndexedDB")
        notice = g.notice()
        g.check(notice.startswith("Saving is off: this browser keeps no storage for the page"),
                "one line on the page says saving is off (%r)" % notice)
        g.check(notice.count("\n") == 0, "the notice is one line")
        g.check(to_menu(g), "the menu is drawn")
        said = [t for _, t in g.browser.console if "playing with saving off" in t]
        g.check(len(said) >= 1, "the game says it plays with saving off (%s)" % said)
        g.check(g.browser.eval("FS.analyzePath(%r).exists" % W.HOME) is False, "nothing of the player's is written")
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


def corrupt_progress():
    g = W.Page("faults-corrupt")
    try:
        g.open()
        g.require(g.wait_for(lambda s: g.frames() > 0, 30) is not None, "the page runs")
        g.browser.eval("FS.mkdirTree(%r); FS.writeFile(%r, %r)" % (W.HOME, W.HOME + "Scores.txt", CORRUPT))
        g.browser.eval("new Promise(function (done) { FS.syncfs(false, done); })", await_promise=True)
        g.browser.reload()
        g.require(g.wait_for(lambda s: g.frames() > 0, 30) is not None, "the reloaded page runs")
        g.check(g.read_file(W.HOME + "Scores.txt") == CORRUPT, "IndexedDB gives the corrupted file back")
        g.require(to_menu(g), "the menu is drawn over the corrupted file")
        g.check(not level_opens(g, 3), "level 3 stays locked: the line after the bad value does not count")
        g.check(level_opens(g, 2), "level 2 is open: Level1:2 before the bad value counts")
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


def no_webgl():
    g = W.Page("faults-webgl", browser_args=("--disable-webgl", "--disable-3d-apis"))
    try:
        g.open()
        notice = g.browser.wait_for("document.getElementById('notice').hidden === false", 20)
        g.check(notice, "a message stands on the page")
        text = g.notice()
        g.check(text.startswith("This browser gives the page no WebGL"), "it says WebGL is missing (%r)" % text)
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


# Headless chromium lets a page sound at once; this holds every context as a browser does until
# the player's first gesture.
HOLD_SOUND = """(function () {
  var Real = window.AudioContext;
  window.AudioContext = function (options) { var c = new Real(options); c.suspend(); return c; };
  window.AudioContext.prototype = Real.prototype;
})();"""


def sound_waits():
    """Sound held by the browser starts at the player's first key."""
    g = W.Page("faults-sound", before_load=HOLD_SOUND)
    try:
        g.open()
        state = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ''"
        g.require(g.browser.wait_for(state, 30), "the game opened its sound")
        g.browser.pump(1.0)
        g.check(g.browser.eval(state) == "suspended", "no sound before the player's first key or click")
        g.key("space")
        g.check(g.browser.wait_for("(%s) === 'running'" % state, 5), "the first key starts the sound")
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


def exit_button():
    """Exit, then Yes, ends the game; the page says so instead of a picture that no longer answers."""
    g = W.Page("faults-exit")
    try:
        g.open()
        g.require(to_menu(g), "the menu is drawn")
        g.click(*E.EXIT)
        time.sleep(0.5)
        g.click(*E.YES)
        g.check(g.browser.wait_for("document.getElementById('notice').hidden === false", 10),
                "a line on the page says the game has ended (%r)" % g.notice())
        g.check(g.notice().startswith("The game has ended"), "it names the end, not an error")
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


def fullscreen():
    """F11 asks the browser for fullscreen, and F11 again leaves it."""
    g = W.Page("fullscreen")
    try:
        g.open()
        g.require(to_menu(g), "the menu is drawn")
        shown = "document.fullscreenElement ? document.fullscreenElement.id : ''"
        g.key("F11")
        g.check(g.browser.wait_for("(%s) === 'canvas'" % shown, 5), "F11 makes the canvas fullscreen")
        g.check(g.looks_like(g.shot(), "MenuBG.png"), "the menu is drawn in fullscreen")
        g.key("F11")
        g.check(g.browser.wait_for("(%s) === ''" % shown, 5), "F11 again leaves fullscreen")
        g.check(not g.errors(), "no console errors (%s)" % g.errors()[:3])
        return g.failures
    finally:
        g.close()


def main():
    return refused_storage() + corrupt_progress() + no_webgl() + sound_waits() + exit_button() + fullscreen()


if __name__ == "__main__":
    E.run(main)
