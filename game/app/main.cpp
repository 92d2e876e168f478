// main.cpp -- process entry: the whole game runs in GameMainWithArgs.
#include "ProgramEntry.h"

int main(int argc, char** argv) {
    return GameMainWithArgs(argc, argv);
}
