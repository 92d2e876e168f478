// main.cpp -- program entry (placeholder until the screens exist).
#include <cstdio>

int main() {
    std::puts("quillmoor: the game is not built yet.");
    return 1;
}
