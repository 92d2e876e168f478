// DefenceLsan.cpp -- leak-checker suppressions for system libraries that SDL starts.
// D-Bus keeps one connection buffer for the life of the process; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
