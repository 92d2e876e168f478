// PadInput.h -- the gamepad as the game reads it: focus on screens, a cursor and a held button in a level.
#pragma once

// Starts the game-controller layer with the mapping file beside the game data (gamecontrollerdb.txt
// under Resources/, when there is one), and hooks PadFrameInput into every input update.
void PadInputStart();
void PadInputStop();

// At the start of every input update that reads the devices (the hook). Applies the player's key
// bindings. Samples the pads; while the last input came from one, lays
// its buttons into the key table as the keys the game reads (Escape, the left and right buttons, N,
// the speed digits, the help key) and places the cursor: on the focused button on screens and panels,
// moved by the stick and the d-pad in a running level. Replays see only those keys and that cursor.
void PadFrameInput();

// True while the last input came from a pad (its glyphs are shown, the drawn cursor hides on screens).
bool PadLeads();
// True while the pad moves a free cursor (a running level, no panel up).
bool PadFreeCursor();
