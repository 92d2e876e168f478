// ModePanel.h -- the ways to play an open level, offered after a click on it: Play, its challenges and
// Endless, each with the line of what changes and the best result so far.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"

enum ModeRowKind { MODE_ROW_PLAY, MODE_ROW_CHALLENGE, MODE_ROW_ENDLESS };

// One choice as the panel shows it.
struct ModeRow {
    ModeRowKind kind = MODE_ROW_PLAY;
    int challenge = -1;  // index of the level's challenge (MODE_ROW_CHALLENGE)
    std::string name, line, best;
    bool earned = false;  // best is a result, not "not yet"
};

// The rows of level 1..6, Play first and Endless last, with the records and stars as they stand.
std::vector<ModeRow> ModePanelRows(int level);

// The panel's buttons while it is open: one per row, in row order, then Back (buttonType = row index,
// Back's the row count). Made from the same Buttons as every screen's.
extern std::vector<std::unique_ptr<Buttons>> gModeButtons;

void ModePanelOpen(int level);
void ModePanelClose();
bool ModePanelIsOpen();
int ModePanelLevel();

// The choice in force: the button under the cursor, else Play (the highlighted one).
int ModePanelHighlighted();

// Once a frame while open, in the menu's Update: images by hover, then a click on a row, Enter (Play;
// pressed while the panel is open, not Alt+Enter) or a click on Back or Escape (closed, back to the level select). A row chosen sets gLevelMode and
// gCurrentLevel and asks for STATE_NEXT_SCREEN, as the level button itself did; Play sets the plain
// mode, so the level plays exactly as without the panel.
void ModePanelUpdate();

// After the level select's own drawing while open: the panel, its buttons and texts.
void ModePanelDraw();

// Drops the buttons and images (the menu's Unload).
void ModePanelFree();
