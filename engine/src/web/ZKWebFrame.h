// ZKWebFrame.h -- the browser's frame callback inside the engine's frame loop.
#pragma once

// Gives the browser the frame just drawn and returns at its next frame callback, its events
// delivered meanwhile. Returns at once where there is no page (the headless runs under node).
void ZKWebAwaitFrame();
