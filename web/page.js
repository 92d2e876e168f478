// page.js -- the page's side of the web build, run before the game: the player's files in
// IndexedDB, and a message instead of a blank canvas.
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var home = "/home/web_user";
  var say = function (text) {
    var line = document.getElementById("notice");
    if (line) { line.textContent = text; line.hidden = false; }
  };
  Module.canvas = Module.canvas || document.getElementById("canvas");
  // The page's own window: the browser's fullscreen is asked for by F11 or the settings.
  Module.arguments = Module.arguments || ["--window"];
  Module.printErr = function (text) {
    console.warn(text);
    if (/cannot start/.test(text)) say(text.replace(/^quillmoor: /, "The game "));
  };
  Module.print = function (text) { console.log(text); };
  // A page has no console to type into: the engine's wait for a key after a fatal error reads the
  // end of its input at once instead of the browser's prompt, which would hold the page.
  Module.stdin = function () { return null; };
  // Once the game has ended (Exit, or an error it cannot go on after) the picture stands still.
  Module.zkGameEnded = Module.onExit = function (code) {
    say(code === 0 ? "The game has ended. Reload the page to play again."
                   : "The game stopped on an error (exit code " + code + "); the browser's console has its last lines.");
  };

  var gl = null;
  // Probed on a canvas of its own, so the game makes its context with its own attributes.
  try { gl = document.createElement("canvas").getContext("webgl"); } catch (e) { gl = null; }
  if (!gl) {
    say("This browser gives the page no WebGL, so the game cannot be drawn. Try another browser, " +
        "or turn on hardware acceleration.");
    Module.noInitialRun = true;
    Module.preRun = [function () { addRunDependency("no-webgl"); }];
    return;
  }

  // Saves: the home folder lives in IndexedDB, read once before the game starts and written back
  // after each file the game finishes there (the progress file and settings land by a rename).
  var saving = true, pending = false, again = false;
  var sync = function () {
    if (!saving) return;
    if (pending) { again = true; return; }
    pending = true;
    FS.syncfs(false, function (err) {
      pending = false;
      if (err) console.warn("saves: cannot write IndexedDB: " + err);
      if (again) { again = false; sync(); }
    });
  };
  var under = function (path) { return typeof path === "string" && path.indexOf(home + "/") === 0; };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // ?seed=N starts the game's generator as QUILLMOOR_SEED does on the desktop (for the tests).
    var seed = new URLSearchParams(location.search).get("seed");
    if (seed) ENV.QUILLMOOR_SEED = seed;
    // ?framelog: the game's frame log, as QUILLMOOR_FRAME_LOG writes it, in /tmp/frames.log.
    if (new URLSearchParams(location.search).has("framelog")) ENV.QUILLMOOR_FRAME_LOG = "/tmp/frames.log";
    addRunDependency("saves");
    var savingOff = function (why) {
      saving = false;
      console.warn("saves: " + why + "; playing with saving off");
      say("Saving is off: this browser keeps no storage for the page (" + why + ").");
      ENV.HOME = undefined;  // the game then says so itself and writes nothing
      removeRunDependency("saves");
    };
    try {
      if (typeof indexedDB === "undefined" || indexedDB === null) throw new Error("no IndexedDB");
      FS.mkdirTree(home);
      FS.mount(IDBFS, {}, home);
      FS.syncfs(true, function (err) {
        if (err) { savingOff(String(err)); return; }
        var rename = FS.rename, close = FS.close;
        FS.rename = function (from, to) { rename(from, to); if (under(to)) sync(); };
        FS.close = function (stream) {
          var wrote = stream && (stream.flags & 3) !== 0 && under(stream.path);
          close(stream);
          if (wrote) sync();
        };
        removeRunDependency("saves");
      });
    } catch (e) {
      savingOff(e && e.message ? e.message : String(e));
    }
  });

  // F11 belongs to the game (its display switch asks the browser for fullscreen).
  window.addEventListener("keydown", function (e) { if (e.key === "F11") e.preventDefault(); }, true);
})();
