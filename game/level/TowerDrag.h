// TowerDrag.h -- the player's hand on the board: towers dragged, dropped, refused and merged.
#pragma once

#include "GameObject.h"

// The cursor point as a zero-size box; the build input rewrites it each frame.
extern BoundingBox gPlayCursorBox;

// Build input state.
extern int gSelectedTower;   // index in gTowers being dragged, -1 when none
extern int gSelectedTier;    // state of the tile where the drag started (2 or 3)
extern int gOriginTile;
extern int gTargetTile;
extern bool gDropBlocked;    // the drop is refused: the tower goes back
extern bool gMergePending;   // the drop merges with the tower of gTargetTile
extern bool gTutorialStep1Done;  // a tower has been moved
extern bool gTutorialStep2Done;  // a merge target has been hovered

// The play state's Load: no selection, tier 0, both drag flags clear.
void ResetBuildInput();

// One frame of drag and drop with the left mouse button: tile boxes and hover tints, the
// selection at a press, following free tiles while held, move, merge or return at release.
// Writes gPlayCursorBox.
void UpdateBuildInput();

// Ends the drag under way as a refused drop ends it: the tower goes back to its origin tile. Does
// nothing without a drag. The caller keeps the left button from reaching the build input afterwards.
void CancelDrag();

// Replaces the Tier-1 towers of gOriginTile and gTargetTile by one Tier-2 on gTargetTile.
void MergeTowers();
