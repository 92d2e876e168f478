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

// Parses argv[1..argc-1]; -h is --help.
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
// save stays empty for the installed game when neither variable names an absolute folder: it then has
// nowhere of its own to save. False when neither data folder exists.
bool GameFoldersFind(const char* exeFolder, const char* dataHome, const char* home, GameFolders* out);

// The line saying no data folder was found (beside the executable on Windows), paths printable.
std::string GameDataMissing(const std::string& exeFolder);
// A start that ends with exit code 1 says why in one line: "quillmoor: LINE" on standard error, and
// on Windows in a message box as well, where a player who started it from the desktop sees it.
void DesktopSayStartFailure(const std::string& line);

// What became of the single-copy lock.
enum class GameLockResult {
    Taken,     // held until the process ends; the game saves as usual
    Held,      // another copy holds it
    Refused,   // it cannot be taken (a link, a folder, not a plain file, ...): why says so
    ReadOnly,  // the folder cannot be written: the game plays with saving off (held when it could be)
};
struct GameLock {
    GameLockResult result = GameLockResult::Taken;
    std::string why;  // the reason, for Refused and ReadOnly; paths in it as they are (print through
                      // ZKFilePrintable)
};

// Takes the lock file "quillmoor.lock" in folder (made with its parents as needed), held until the process
// ends. The lock file is never followed through a link and never opened when it is not a plain file.
GameLock GameLockTake(const std::string& folder);
