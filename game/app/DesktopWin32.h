// DesktopWin32.h -- what the Windows program's entry needs of Windows itself.
#pragma once

// The command line as UTF-8 (argv[0] first), made once and kept for the whole run. A game built as a
// window program has no console: its lines go to the one it was started from, when there is one.
char** DesktopArguments(int* argc);
