// ZKWin32.h -- what the engine asks of Windows beyond SDL: stopping like a signal, sleeping, fonts.
#pragma once

#include <csignal>
#include <string>

// Ctrl+C, Ctrl+Break and the console closing set *flag, which the pump turns into a close request, so
// the frame ends and the state's clean-up (and the level's save) runs as after SIGTERM. The window's
// logoff and shutdown give no time for frames: *saveNow (the game's last word) runs, then the process
// ends with exit code 0.
void ZKWin32InstallStop(volatile sig_atomic_t* flag, void (**saveNow)());
void ZKWin32RestoreStop();
// Sleeps about `seconds` on a high-resolution waitable timer (1 ms timer resolution where there is none).
void ZKWin32Sleep(double seconds);
// The font file for a face: fontconfig is not there, so the game's fonts lie beside the executable.
std::string ZKWin32FaceFile(const char* faceName, bool bold, bool italic);
