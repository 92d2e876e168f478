// ProgramEntry.cpp -- start-up in order, the frame work of the state loop, and shutdown.
#include "ProgramEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Credits.h"
#include "Desktop.h"
#include "Display.h"
#include "Globals.h"
#include "HowToPlay.h"
#include "Level.h"
#include "LevelMode.h"
#include "MainMenu.h"
#include "ModeResults.h"
#include "NextScreen.h"
#include "OutOfReach.h"
#include "zorvik/ZKFile.h"
#include "Overlays.h"
#include "PadInput.h"
#include "Replay.h"
#include "SaveFile.h"
#include "SaveNotice.h"
#include "Scores.h"
#include "SettingsFile.h"
#include "Sound.h"
#include "SplashScreen.h"
#include "TextLine.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

GameStateFn sLevelUnload = nullptr;
// As large as a replay the game reads.
constexpr size_t kMaxKeptReplayBytes = size_t(512) << 20;

// Once the attempt's replay file is closed, the day's best attempt keeps a copy of it beside the
// others, under a name of its own that pruning never takes.
void KeepDayReplay() {
    const std::string attempt = ReplayTakeFinishedAttemptFile();
    const std::string name = ModeResultsTakeDayReplay();
    if (name.empty()) return;
    std::vector<unsigned char> bytes;
    std::string why;
    const size_t slash = attempt.rfind('/');
    const bool kept = !attempt.empty() && slash != std::string::npos &&
                      ZKFileRead(attempt.c_str(), kMaxKeptReplayBytes, bytes, why) &&
                      SaveFileReplace((attempt.substr(0, slash + 1) + name).c_str(),
                                      std::string(bytes.begin(), bytes.end()), &why);
    if (kept) return;
    if (!attempt.empty()) {
        std::printf("replays: the day's best attempt is not kept as %s: %s\n", ZKFilePrintable(name).c_str(),
                    ZKFilePrintable(why).c_str());
    }
    ModeResultsDayReplayLost();
}

void LevelUnload() {
    if (sLevelUnload != nullptr) sLevelUnload();
    KeepDayReplay();
}

}  // namespace

void GameRegisterStates() {
    GameStateRegister(STATE_SPLASH_SCREEN,
                      {GameStateSplashScreenLoad, GameStateSplashScreenInit, GameStateSplashScreenUpdate,
                       GameStateSplashScreenDraw, nullptr, GameStateSplashScreenUnload});
    GameStateRegister(STATE_MAIN_MENU,
                      {GameStateMainMenuLoad, GameStateMainMenuInit, GameStateMainMenuUpdate,
                       GameStateMainMenuDraw, GameStateMainMenuFree, GameStateMainMenuUnload});
    StateFunctions level = ReplayLevelFunctions();
    sLevelUnload = level.unload;
    level.unload = LevelUnload;
    GameStateRegister(STATE_LEVEL, level);
    GameStateRegister(STATE_CREDITS,
                      {nullptr, GameStateCreditsInit, GameStateCreditsUpdate, GameStateCreditsDraw, nullptr,
                       nullptr});
    GameStateRegister(STATE_HOW_TO_PLAY,
                      {nullptr, GameStateHowToPlayInit, GameStateHowToPlayUpdate, GameStateHowToPlayDraw,
                       nullptr, nullptr});
    GameStateRegister(STATE_NEXT_SCREEN,
                      {nullptr, GameStateNextScreenInit, GameStateNextScreenUpdate, GameStateNextScreenDraw,
                       nullptr, nullptr});
}

namespace {

// When QUILLMOOR_FRAME_LOG names a file, each frame appends "<state id> <work ms> <delta ms>": the
// frame's own time (input, update, draw, overlays, buffer swap) without the wait for the cap, and the
// gDeltaTime its Update saw, so a test can replay the screens' timelines.
std::FILE* sFrameLog = nullptr;

void FrameLogOpen() {
    const char* path = std::getenv("QUILLMOOR_FRAME_LOG");
    if (path != nullptr && *path != '\0' && sFrameLog == nullptr) {
        sFrameLog = std::fopen(path, "w");
        if (sFrameLog == nullptr) {
            std::fprintf(stderr, "quillmoor: cannot write the frame log %s\n", ZKFilePrintable(path).c_str());
        } else {
            // Line by line, so a running game's log can be read as it grows.
            std::setvbuf(sFrameLog, nullptr, _IOLBF, 256);
        }
    }
}

void FrameLogClose() {
    if (sFrameLog != nullptr) {
        std::fclose(sFrameLog);
        sFrameLog = nullptr;
    }
}

}  // namespace

GameLoopOps GameFrameOps() {
    GameLoopOps ops;
    ops.stateEntry = [] { ZKSysReset(); };
    ops.frameStart = [] {
        ZKSysFrameStart();
        ZKInputUpdate();
        DisplayCheckKeys();
        ReplayFrameInputRead();
    };
    ops.resumeAudio = [] { SoundChannelsSetPaused(false); };
    ops.pauseOverlay = [] {
        SoundChannelsSetPaused(true);
        PauseOverlayUpdate();
    };
    ops.cursorDraw = [] {
        SaveNoticeDraw();
        CursorDraw();
    };
    ops.frameEnd = [] {
        ReplayFrameDone();
        ZKSysFrameEnd();
        if (sFrameLog != nullptr) {
            std::fprintf(sFrameLog, "%d %.3f %.3f\n", gCurrentState, ZKFrameRateControllerGetWorkTime() * 1000.0,
                         gDeltaTime * 1000.0);
        }
    };
    ops.windowExists = [] { return ZKSysDoesWindowExist() != 0; };
    ops.escapeTriggered = [] { return ZKInputCheckTriggered(ZK_VK_ESCAPE); };
    // A frame of hours (a suspended machine) counts as the longest a replay may hold.
    ops.frameTime = [] { return std::min(ZKFrameRateControllerGetFrameTime(), double(kMaxFrameSeconds)); };
    return ops;
}

namespace {

// The X server went: nothing more can be drawn, but what leaving the level would have saved is saved.
void SaveOnLostDisplay() {
    if (gCurrentState != STATE_LEVEL) return;
    if (gPlayMode.kind == MODE_PLAIN) SaveScores();
    ModeResultsLeave();
}

// Test runs fix the generator through QUILLMOOR_SEED so a scripted player meets the same board.
unsigned int StartSeed() {
    const char* seed = std::getenv("QUILLMOOR_SEED");
    if (seed != nullptr && *seed != '\0') {
        return static_cast<unsigned int>(std::strtoul(seed, nullptr, 10));
    }
    return static_cast<unsigned int>(std::time(nullptr));
}

// The objects that outlive their screen (replaced at the next Init or Load) are deleted while the GL
// context still exists, so their meshes and images are freed on it.
void ReleaseLastScreenObjects() {
    LevelScreenRelease();
    gLoadingStrip.reset();
    gLoadingGoblin.reset();
    gMenuBackground.reset();
    gStarPanel.reset();
    for (auto& cloud : gClouds) cloud.reset();
    gCreditsRoll.reset();
    gCreditsBackButton.reset();
    gHowToPlayPage.reset();
    gHowToPlayBackButton.reset();
    gNextScreenPage.reset();
    OutOfReachRelease();
    TextLineRelease();
}

// Saving off: nothing of the player's is written, neither progress, kept replays nor settings.
void SavingOff() {
    gScoresReadOnly = true;
    gSettingsSaveOnChange = false;
}

// Finds the data, keeps the player's files apart from it and makes sure only one copy runs. Returns 0 to
// go on, or the exit code after saying in one line why not. *saving says whether the player's files may
// be written (false after one line saying why).
// ownsPlayerFiles false (checking or watching a replay): no lock is taken and nothing is saved.
int DesktopStart(bool ownsPlayerFiles, bool* saving) {
    *saving = ownsPlayerFiles;
    const std::string exeFolder = ZKSysBasePath();
    GameFolders folders;
    const bool found = GameFoldersFind(exeFolder.empty() ? nullptr : exeFolder.c_str(), std::getenv("XDG_DATA_HOME"),
                                       std::getenv("HOME"), &folders);
    if (!found) {
        DesktopSayStartFailure(GameDataMissing(exeFolder));
        return 1;
    }
    if (folders.installed) ZKSysSetDataFolder(folders.data.c_str());
    if (folders.save.empty()) {
        // The working folder is not the player's: nothing is read from or written into it.
        ScoresSetNoFile();
        if (ownsPlayerFiles) {
            std::fprintf(stderr, "quillmoor: neither XDG_DATA_HOME nor HOME names a folder; playing with saving "
                         "off (progress, replays and settings are not kept)\n");
        }
        *saving = false;
    } else if (folders.installed) {
        ScoresSetPath(folders.save + "Scores.txt");
    }
    if (*saving) {
        const GameLock lock = GameLockTake(folders.save);
        switch (lock.result) {
            case GameLockResult::Taken: break;
            case GameLockResult::Held:
                DesktopSayStartFailure("another copy is already running (it holds " +
                                       ZKFilePrintable(folders.save) + "quillmoor.lock)");
                return 1;
            case GameLockResult::Refused:
                DesktopSayStartFailure("cannot take the single-copy lock, so not starting: " +
                                       ZKFilePrintable(lock.why));
                return 1;
            case GameLockResult::ReadOnly:
                std::fprintf(stderr, "quillmoor: cannot write the save folder (%s); playing with saving off "
                             "(progress, replays and settings are not kept)\n", ZKFilePrintable(lock.why).c_str());
                *saving = false;
                break;
        }
    }
    SettingsLoad();
    gSettingsSaveOnChange = *saving;
    if (!*saving) SavingOff();
    return 0;
}

}  // namespace

namespace {

// The game keeps this many last attempts while the keep-replays setting is on.
constexpr int kReplaysKept = 20;

// Checking needs no display, GL or sound device: the engine runs headless, and main made the
// audio systems without a device (GameChecksNeedNoSound).
int VerifyMain(const std::string& path) {
    ZKSysSetHeadless(true);
    ZKRandSeed(0);
    ZKSysInit(800, 600, 0, 0);
    gVolume = 1.0f;
    OverlaysLoad();
    gCurrentLevel = 1;
    GameRegisterStates();
    const int code = ReplayVerifyFile(path);
    OverlaysFree();
    ReleaseLastScreenObjects();
    ZKSysExit();
    return code;
}

}  // namespace

int GameMain() { return GameMainWithArgs(0, nullptr); }

void GameChecksNeedNoSound(int argc, char** argv) {
    if (argv == nullptr) return;
    const CommandLine cl = CommandLineParse(argc, argv);
    // Help, the version, a refused line and a check end before any sound could be played.
    if (cl.help || cl.version || !cl.error.empty() || !cl.verify.empty()) SoundSetDeviceless(true);
}

int GameMainWithArgs(int argc, const char* const* argv) {
    const CommandLine cl = CommandLineParse(argc, argv);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "quillmoor: %s\n%s", ZKFilePrintable(cl.error).c_str(), CommandLineUsage().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::fputs(CommandLineVersion().c_str(), stdout);
        return 0;
    }
    // Checking and watching change none of the player's files, so they run beside a game.
    const bool watching = !cl.verify.empty() || !cl.replay.empty();
    bool saving = false;
    if (const int code = DesktopStart(!watching, &saving)) return code;
    if (!cl.verify.empty()) return VerifyMain(cl.verify);
    if (!cl.record.empty() && !ReplayRecordTo(cl.record)) return 1;
    ZKRandSeed(StartSeed());
    if (ZKSysInit(800, 600, 0, 60) == 0) {
        // Running blind would show nothing and take no input.
        if (const char* missing = ZKSysStartFailure()) {
            DesktopSayStartFailure("cannot start: " + ZKFilePrintable(missing) +
                                   "; start it from a desktop session (DISPLAY or WAYLAND_DISPLAY set), or "
                                   "name a video driver in SDL_VIDEODRIVER");
        } else {
            DesktopSayStartFailure("cannot start: no window or OpenGL 2.0 context on this display");
        }
        ZKSysExit();
        return 1;
    }
    ZKSysSetDisplayLostHandler(SaveOnLostDisplay);
    ZKSysSetWindowTitle("Quillmoor!");
    ZKSysSetWindowIcon("./Resources/crystal.ico");
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    gCurrentState = STATE_SPLASH_SCREEN;
    gNextState = STATE_SPLASH_SCREEN;
    audio::System* entrySystem = SoundSystemCreate();
    gVolume = 1.0f;
    // The remembered mute; with nothing saved this is the start as it always was.
    gMuted = gSettings.muted;
    if (gMuted) gVolume = 0.0f;
    OverlaysLoad();
    PadInputStart();
    ZKInputShowCursor(false);
    DisplayStart(cl.window, cl.fullscreen);
    gCurrentLevel = 1;

    GameRegisterStates();
    int code = 0;
    if (!cl.replay.empty()) {
        code = ReplayWatchFile(cl.replay);
    } else {
        // --record names its file itself; the kept attempts live beside the progress file.
        if (cl.record.empty() && saving) ReplayKeepLast(ReplayDefaultFolder(), kReplaysKept);
        FrameLogOpen();
        GameStateLoop(GameFrameOps());
        FrameLogClose();
        ReplayStopRecording();
        DisplayRememberWindow();
    }

    entrySystem->release();
    PadInputStop();
    OverlaysFree();
    SaveNoticeFree();
    ReleaseLastScreenObjects();
    ZKSysExit();
    return code;
}
