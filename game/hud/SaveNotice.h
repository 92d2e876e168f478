// SaveNotice.h -- a short notice over any screen after the progress file could not be saved.
#pragma once

// How many frames the notice stays after a failed save (about five seconds).
constexpr int kSaveNoticeFrames = 300;

// Called once a frame after the screen's drawing, before the cursor: draws the notice while a save
// that failed is recent, and nothing (not even a font) otherwise. Reads no rule state and no random
// numbers.
void SaveNoticeDraw();

// Frames the notice still shows (0 when hidden).
int SaveNoticeFramesLeft();

// Releases the notice's font; before the GL context goes.
void SaveNoticeFree();
