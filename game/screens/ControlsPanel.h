// ControlsPanel.h -- the player's keys and pad buttons, rebound on a panel opened from the options panel.
#pragma once

// With the overlays.
void ControlsPanelLoad();
void ControlsPanelFree();

// Opens over the options panel; it closes with it (Escape, B) or by its Back button.
void ControlsPanelOpen();
bool ControlsPanelShown();

// In place of the options panel while shown: draws the rows and acts on a click. A click on a key
// row waits for the next key, on a pad row for the next pad button; a key or button another action
// has is refused with a line, and so is a key that keeps its own work (Escape, Space, Enter).
void ControlsPanelUpdate();

// While a row waits for a key: what the keyboard does then is the binding's, not the game's.
bool ControlsPanelTakingKey();
// While a row waits for a pad button: the pad's buttons are the binding's, not the focus's.
bool ControlsPanelTakingPadButton();

// The line the last refusal or reset left ("" for none), for tests.
const char* ControlsPanelLine();
