// DesktopWin32.cpp -- the game's folders, start failures and command line on Windows: the data in
// Resources\ beside quillmoor.exe, the player's files in %APPDATA%\Quillmoor\.
#include "Desktop.h"
#include "DesktopWin32.h"

#include <cstdio>
#include <string>
#include <vector>

#include "zorvik/ZKFile.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

namespace {

std::string Slashed(std::string path) {
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Standard output and error of a window program lead nowhere unless they were redirected (a pipe, a
// file, Wine's terminal); then they stay, else they go to the console of whoever started it.
void AttachParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    (void)!std::freopen("CONOUT$", "w", stdout);
    (void)!std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

// Control characters escaped, the folder's backslashes kept as a Windows user writes them.
std::string GameDataMissing(const std::string& exeFolder) {
    std::string folder = ZKFilePrintable(Slashed(exeFolder));
    for (char& c : folder) {
        if (c == '/') c = '\\';
    }
    return "cannot find the game's data: no Resources folder beside quillmoor.exe in " + folder;
}

void DesktopSayStartFailure(const std::string& line) {
    std::fprintf(stderr, "quillmoor: %s\n", line.c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, zk_wide(line.c_str()).c_str(), L"Quillmoor", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// The zip unpacks anywhere: the data is always Resources\ beside the executable, never the working
// folder's, and the player's files are in the roaming application data, never beside the game.
bool GameFoldersFind(const char* exeFolder, const char*, const char*, GameFolders* out) {
    *out = GameFolders();
    if (exeFolder == nullptr || *exeFolder == '\0') return false;
    const std::string data = Slashed(exeFolder) + "Resources/";
    if (!IsFolder(data)) return false;
    out->installed = true;
    out->data = data;
    const std::string appData = zk_app_data();
    if (!appData.empty()) out->save = appData + "/Quillmoor/";
    return true;
}

char** DesktopArguments(int* argc) {
    static std::vector<std::string> sArgs;
    static std::vector<char*> sArgv;
    if (sArgv.empty()) {
        AttachParentConsole();
        int count = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
        for (int i = 0; wide != nullptr && i < count; ++i) sArgs.push_back(zk_utf8(wide[i]));
        LocalFree(wide);
        for (std::string& a : sArgs) sArgv.push_back(&a[0]);
        sArgv.push_back(nullptr);
    }
    *argc = int(sArgv.size()) - 1;
    return sArgv.data();
}
