// Hud.h -- what a level draws over its board: range rings, drop marks, tier marks, health bars, the
// boss bar, the coming-wave panel, the crystal's number and the speed and Start now buttons.
#pragma once

// What releasing the left button now would do with the tower being dragged.
enum DropMark {
    DROP_NONE = 0,  // no drag
    DROP_VALID,     // the tower moves to gTargetTile (or stays, when that is its own tile)
    DROP_MERGE,     // the two first-tier towers become one of the second tier on gTargetTile
    DROP_REFUSED,   // the tower goes back to its tile
};
DropMark HudDropMark();

// Images and meshes of the overlays, for one level; HudFree releases them (safe without a load).
void HudLoad();
void HudFree();

// After the level's own drawing; reads the rules' state, writes none of it and draws nothing from the
// generator. Nothing while the win or lose panel shows.
void HudDraw();
