// Display.h -- fullscreen or a window, the screen used and the picture's shape, as the player chose.
#pragma once

// The display the run starts with: the saved choices, unless this run asks for a window or fullscreen.
void DisplayStart(bool window, bool fullscreen);
// F11 or Alt+Enter in this frame: fullscreen <-> window, saved. Call after ZKInputUpdate.
void DisplayCheckKeys();
// Fullscreen <-> window now, and the choice saved.
void DisplayToggle();
// Puts the picture setting (stretched or bars) into effect, the window keeping its size.
void DisplayApplyPicture();
// Moves fullscreen to the screen the settings name (a window moves there when next opened).
void DisplayApplyScreen();
// 1 while the game is fullscreen.
bool DisplayIsFullscreen();
// Before quitting: a window's size is saved when it changed.
void DisplayRememberWindow();
