// main.cpp -- process entry: the whole game runs in GameMainWithArgs.
#include "ProgramEntry.h"
#ifdef _WIN32
#include "DesktopWin32.h"
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef __EMSCRIPTEN__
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
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    argv = DesktopArguments(&argc);  // UTF-8, whatever the code page
#endif
#ifdef __EMSCRIPTEN__
    GameChecksNeedNoSound(argc, argv);  // the audio systems the page makes wait for the first sound
    const int code = GameMainWithArgs(argc, argv);
    // A page's runtime never exits, so the page is told the game has ended.
    EM_ASM({ if (Module.zkGameEnded) Module.zkGameEnded($0); }, code);
    return code;
#else
    return GameMainWithArgs(argc, argv);
#endif
}
