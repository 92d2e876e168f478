// main.cpp -- process entry: the whole game runs in GameMainWithArgs.
#include "ProgramEntry.h"

namespace {
// The game's audio systems are made during static initialisation; a constructor of a higher
// priority sees the command line first (glibc hands ELF constructors argc and argv).
__attribute__((constructor(101))) void BeforeStaticInit(int argc, char** argv, char**) {
    GameChecksNeedNoSound(argc, argv);
}
}  // namespace

int main(int argc, char** argv) {
    return GameMainWithArgs(argc, argv);
}
