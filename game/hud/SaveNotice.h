// SaveNotice.h -- a short notice over any screen after the progress file could not be saved.
#pragma once

// How long the notice stays after a failed save, in seconds of gDeltaTime.
constexpr float kSaveNoticeSeconds = 5.0f;

// Called once a frame after the screen's drawing, before the cursor: draws the notice while a save
// that failed is recent, and nothing (not even a font) otherwise. Reads no rule state and no random
// numbers.
void SaveNoticeDraw();

// Whether the notice still shows.
bool SaveNoticeShown();

// Releases the notice's font; before the GL context goes.
void SaveNoticeFree();
