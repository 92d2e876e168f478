// main.cpp -- process entry: the whole game runs in GameMain.
#include "ProgramEntry.h"

int main() {
    return GameMain();
}
