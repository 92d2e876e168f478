// OutOfReach.h -- marks monsters no tower can reach and tells the player once the towers fall quiet.
#pragma once

class Monster;

// Play Updates with monsters alive, no countdown and no arrow shot before the hint shows (10 s).
constexpr int kOutOfReachQuietUpdates = 600;
// Base line of the hint: near the top of the board, below the strip a boss bar takes.
constexpr float kOutOfReachHintY = 246.0f;
constexpr const char* kOutOfReachHint = "Out of reach: drag a tower closer";

// The play state's Init: a new level starts with quiet towers not yet counted.
void OutOfReachReset();

// After every play Update (not per drawn frame: a faster game runs several a frame): counts the
// Updates since an arrow was last shot. Reads the rules' state only.
void OutOfReachCount();

// The hint and the markers (on the uncovered monsters) show: the level runs and the towers have
// been quiet long enough.
bool OutOfReachHintShown();

// A live monster that no tower's range covers (the towers' own strict range test).
bool OutOfReachUncovered(const Monster& monster);

// Last in the play state's Draw: a pulsing ring and arrow on each uncovered monster and the hint.
// Takes nothing from the generator.
void OutOfReachDraw();

// Frees the marker mesh; the next draw makes it again. Needs the GL context.
void OutOfReachRelease();
