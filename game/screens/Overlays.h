// Overlays.h -- pause, options, confirm, win and lose panels and the software cursor.
#pragma once

#include <memory>
#include <vector>

#include "Background.h"
#include "Buttons.h"

// Panels and button groups, made once by OverlaysLoad and kept for the run.
extern std::unique_ptr<Background> gPausePanel;
extern std::unique_ptr<Background> gConfirmPanel;
extern std::unique_ptr<Background> gOptionsPanel;
extern std::unique_ptr<Background> gWinPanel;
extern std::unique_ptr<Background> gLosePanel;
extern std::unique_ptr<Background> gHelpPanel;
extern std::unique_ptr<Background> gWinStars;
extern std::unique_ptr<Background> gCursor;

// The one drawer of the overlays and the cursor.
extern ObjectDrawer gOverlayDrawer;

// buttonType is the index in the group.
enum { PAUSE_RESUME, PAUSE_RESTART, PAUSE_QUIT, PAUSE_OPTIONS, PAUSE_HELP };
enum { CONFIRM_YES, CONFIRM_NO };
// What ConfirmOverlayAsk returns while neither button is clicked.
constexpr int CONFIRM_NO_ANSWER = -1;
// Base line of the confirmation's own line, between "Are you sure?" and the buttons.
constexpr float kConfirmLineY = 22.0f;
enum { OPTIONS_MUTE, OPTIONS_BACK };
enum { WIN_CONTINUE, WIN_BACK };
enum { LOSE_RESTART, LOSE_BACK };

extern std::vector<std::unique_ptr<Buttons>> gPauseButtons;
extern std::vector<std::unique_ptr<Buttons>> gConfirmButtons;
extern std::vector<std::unique_ptr<Buttons>> gOptionsButtons;
extern std::vector<std::unique_ptr<Buttons>> gWinButtons;
extern std::vector<std::unique_ptr<Buttons>> gLoseButtons;

// Once at start-up, after the GL context exists: panels with their images,
// the five button groups (no button image yet).
void OverlaysLoad();

// Once at shutdown, before the GL context goes: every button, and the panels
// too, so no image outlives the context.
void OverlaysFree();

// After the state's Draw in frames where gPaused, gConfirmOpen or
// gOptionsOpen is set: the pause menu and the panels it opens.
void PauseOverlayUpdate();

// Draws the confirmation (with line under its question when not null) and returns the button clicked
// in this frame, CONFIRM_YES or CONFIRM_NO, else CONFIRM_NO_ANSWER. Changes no flag.
int ConfirmOverlayAsk(const char* line);

// mode 1: from the pause menu (Yes leaves for the main menu);
// mode 2: from the main menu (Yes quits).
void ConfirmOverlayUpdate(int mode);

void OptionsOverlayUpdate();

// While gLevelWon is set, with the rating 1..3.
void WinOverlayUpdate(int rating);

// While gLevelLost is set and the level is not cleared.
void LoseOverlayUpdate();

// Every frame but on the splash screen, after the overlays.
void CursorDraw();
