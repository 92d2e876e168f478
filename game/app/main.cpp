// main.cpp -- process entry: the whole game runs in GameMainWithArgs.
#include "ProgramEntry.h"
#ifdef _WIN32
#include "DesktopWin32.h"
#endif

namespace {
// The game's audio systems are made during static initialisation; a constructor of a higher
// priority sees the command line first (glibc hands ELF constructors argc and argv; Windows keeps
// its command line for anyone to read).
#ifdef _WIN32
__attribute__((constructor(101))) void BeforeStaticInit() {
    int argc = 0;
    char** argv = DesktopArguments(&argc);
    GameChecksNeedNoSound(argc, argv);
}
#else
__attribute__((constructor(101))) void BeforeStaticInit(int argc, char** argv, char**) {
    GameChecksNeedNoSound(argc, argv);
}
#endif
}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    argv = DesktopArguments(&argc);  // UTF-8, whatever the code page
#endif
    return GameMainWithArgs(argc, argv);
}
