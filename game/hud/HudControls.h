// HudControls.h -- the level's own controls over the board: game speed, Start now, drag cancel, focus pause.
#pragma once

#include "GameObject.h"

// World units; the buttons' hover boxes are these boxes. Every one lies off the widest board (the whole
// grid reaches x -304..314 and y -274..224 by the build input's tile boxes): the speed button above its
// top row beside the pause button, the coming-wave panel with Start now at its foot in the strip left of
// it, under the wave banner and between the first level's tutorial notes.
constexpr float kSpeedButtonX = 262.0f, kSpeedButtonY = 256.0f, kSpeedButtonHalf = 30.0f;
constexpr float kWavePanelX = -352.0f, kWavePanelY = -60.0f;
constexpr float kWavePanelHalfW = 45.0f, kWavePanelHalfH = 82.0f;
constexpr float kStartNowX = kWavePanelX, kStartNowY = kWavePanelY - 52.0f;
constexpr float kStartNowHalfW = 40.0f, kStartNowHalfH = 20.0f;

// Whether the coming-wave panel (and Start now) is up: a countdown before a wave that brings monsters,
// in a level neither won nor lost.
bool HudWavePanelShown();

BoundingBox HudSpeedButtonBox();
BoundingBox HudStartNowBox();
BoundingBox HudWavePanelBox();

// Whether the level shows its speed button and takes presses on it (shown until told otherwise). A
// viewer that sets its own pace hides it; the keys 1, 2, 3 and F still act, as recorded input must.
void HudControlsSetSpeedButtonShown(bool shown);
bool HudSpeedButtonShown();

// Not a key of any device: a recorded frame holds it down when the game paused in it because its
// window lost the focus, so a replay pauses there too, whatever the window and the setting do then.
constexpr unsigned char kFocusPauseKey = 0xFF;

// True once when the last HudControlsUpdate paused for a focus loss; the recorder asks, once a frame.
bool HudControlsTakeFocusPause();

// Start of a level: the focus is taken as it stands, so only a later loss pauses.
void HudControlsStart();

// Once per drawn frame of a running level, before its rule steps: keys 1, 2, 3 and F and the speed
// button set the speed; N and Start now end the countdown; the right button cancels a drag; a focus
// loss pauses when the player chose so (gSettings.pauseOnFocusLoss). A press on a control is swallowed so it never reaches the build input, and
// after a cancel the left button stays ignored until it is released.
void HudControlsUpdate();
