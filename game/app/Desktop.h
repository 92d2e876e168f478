// Desktop.h -- the game as a desktop program: its command line, data and save folders, single copy.
#pragma once

#include <string>

// What the command line asked for. A new option is one row in the table of Desktop.cpp (and a field
// here when it carries something).
struct CommandLine {
    bool window = false;      // --window: this run in a window
    bool fullscreen = false;  // --fullscreen: this run fullscreen
    bool help = false;
    bool version = false;
    std::string record;       // --record FILE: this run's level attempts into FILE
    std::string replay;       // --replay FILE: watch FILE in the window
    std::string verify;       // --verify FILE: check FILE headless, one line per attempt
    std::string error;        // the first thing that could not be understood, "" when none
};

// Parses argv[1..argc-1].
CommandLine CommandLineParse(int argc, const char* const* argv);
// The text --help prints (also printed, to standard error, before exiting 2 on a bad option).
std::string CommandLineUsage();
// "quillmoor <version>" and a line end.
std::string CommandLineVersion();

// Where the game finds its data and keeps the player's files.
struct GameFolders {
    bool installed = false;   // data beside the executable (../share/quillmoor/), not ./Resources/
    std::string data;         // folder of the game's data, ending in '/'
    std::string save;         // folder of the progress file and the lock, ending in '/'
};

// The data folder: <executable's folder>/../share/quillmoor/ when it holds the game's data, else
// Resources/ in the working directory. exeFolder ends in '/' (SDL_GetBasePath()); dataHome is
// $XDG_DATA_HOME and home $HOME (either may be null). The installed game saves in
// $XDG_DATA_HOME/quillmoor/ (~/.local/share/quillmoor/ when unset); the build tree in Resources/.
// False when neither data folder exists.
bool GameFoldersFind(const char* exeFolder, const char* dataHome, const char* home, GameFolders* out);

// Takes the lock file "quillmoor.lock" in folder, held until the process ends. False when another
// process holds it; true as well when no lock file can be made there (the game then runs unguarded).
bool GameLockTake(const std::string& folder);
