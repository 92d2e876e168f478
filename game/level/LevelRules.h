// LevelRules.h -- one level's rules, from its board to its win or loss; no picture, sound or file.
#pragma once

#include <functional>

// Load: the waves and the drag cleared, leftovers of a level left mid-wave gone, the board of the
// level's shape built.
void LevelRulesLoad();

// Init: the cursor box, a new crystal on tile 55, two towers on random free tiles, the health
// bars; the first countdown starts.
void LevelRulesInit();

// One rule step: the countdown digit, then, unless the level is won or lost, the tiles' hover
// alpha, the wave step (a tower more at each wave start; onFinalWave as the last wave's countdown
// runs out), the drag, every monster, the crystal, every tower, and the cleared and win tests.
// Returns false when the level was already over and nothing but the digit ran.
bool LevelRulesStep(const std::function<void()>& onFinalWave);

// Free: the wave count and tutorial flags cleared; monsters, health bars and towers deleted.
void LevelRulesFree();

// Unload: the board deleted.
void LevelRulesUnload();

// At exit: the crystal, which otherwise lives until the next Init replaces it.
void LevelRulesRelease();
