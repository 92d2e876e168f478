// Replay.cpp -- recording level attempts, and playing them back headless (checking) or in the window.
#include "Replay.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>
#include <vector>

#include "GameSpeed.h"
#include "HudControls.h"
#include "Globals.h"
#include "Level.h"
#include "LevelFrame.h"
#include "LevelMode.h"
#include "Overlays.h"
#include "Projectile.h"
#include "RuleDigest.h"
#include "Scores.h"
#include "SettingsFile.h"
#include "Sound.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"
#include "zorvik/ZKFile.h"
#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

// Bigger than any replay of a whole evening's play; anything larger is refused before reading.
constexpr long long kMaxReplayBytes = 512ll << 20;
constexpr const char* kAttemptSuffix = ".qmreplay";

struct RecordState {
    ReplayWriter writer;
    bool oneFile = false;       // --record: every attempt into one file
    std::string folder;         // otherwise: one file per attempt here, the newest `keep` kept
    int keep = 0;
    bool starting = false;      // Load has run, Init not yet
    bool active = false;        // an attempt is being written
    ReplayStart start;
    ReplayFrame frame;
    bool frameRead = false;
    int steps = 1;
    double lastFlush = 0.0;
    uint64_t finalDigest = 0;
};
RecordState sRec;

struct PlaybackState {
    bool on = false;
    bool viewer = false;
    const ReplayAttempt* attempt = nullptr;
    size_t next = 0;            // index of the frame being played
    uint32_t steps = 1;
    bool diverged = false;
    uint32_t divergedAt = 0;
    uint64_t got = 0, expected = 0;
    // The viewer's own controls, never part of the replay.
    bool viewerPaused = false;
    int speed = 1;              // recorded frames per shown frame
    int subFrame = 0;
    bool quit = false;
    // What the attempt came to: the panels' buttons clear the flags again in its last frames.
    bool sawWon = false, sawLost = false;
    int stars = 0;
    int wavesCleared = 0;  // endless: as the crystal fell
    unsigned char keysBefore[256] = {};
    ZKGfxFont font = 0;
};
PlaybackState sPlay;

// The kept attempts follow the setting as it is when each attempt starts.
bool RecordingWanted() { return sRec.oneFile || (!sRec.folder.empty() && gSettings.keepReplays); }

// Each start value with the global it comes from and goes back to.
template <typename F>
void EachStartValue(ReplayStart& s, F&& f) {
    f(s.level, gCurrentLevel);
    for (int i = 0; i < 6; ++i) f(s.levelStars[i], gLevelStars[i]);
    f(s.starsEarned, gStarsEarned);
    f(s.bossDefeated, gBossDefeated);
    f(s.levelWon, gLevelWon);
    f(s.levelLost, gLevelLost);
    f(s.paused, gPaused);
    f(s.tutorialStep1Done, gTutorialStep1Done);
    f(s.tutorialStep2Done, gTutorialStep2Done);
    f(s.confirmOpen, gConfirmOpen);
    f(s.optionsOpen, gOptionsOpen);
    f(s.helpOpen, gHelpOpen);
    f(s.deltaTime, gDeltaTime);
    f(s.countdownSeconds, gCountdownSeconds);
    f(s.spawnerFrameCounter, gWaveSpawner.frameCounter);
    f(s.animationCell, gLevelDrawer.animationCell);
    f(s.originTile, gOriginTile);
    f(s.targetTile, gTargetTile);
    f(s.gameSpeed, gGameSpeed);
    f(s.mode, gLevelMode);
}

}  // namespace

ReplayStart ReplayCaptureStart() {
    ReplayStart s;
    EachStartValue(s, [](auto& field, const auto& global) { field = global; });
    s.randState = ZKRandState();
    ZKInputGetCursorPosition(&s.cursorX, &s.cursorY);
    return s;
}

void ReplayApplyStart(const ReplayStart& start) {
    ReplayStart s = start;
    EachStartValue(s, [](const auto& field, auto& global) { global = field; });
    ZKRandSeed(s.randState);
    ZKInputFrame still = {};
    still.cursorX = s.cursorX;
    still.cursorY = s.cursorY;
    ZKInputSetPlayback(nullptr);
    ZKInputSetPlayback(&still);
}

namespace {

// Attempt files are named by their start time, so names sort oldest first.
std::string NewAttemptPath(int level) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char name[96];
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%03d-level%d%s", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms, level,
                  kAttemptSuffix);
    return sRec.folder + "/" + name;
}

// Exactly the names NewAttemptPath gives: nothing else in the folder is the game's to delete.
bool IsAttemptName(const std::string& name) {
    static constexpr char kPattern[] = "DDDDDDDD-DDDDDD-DDD-levelL.qmreplay";
    if (name.size() != sizeof kPattern - 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const char p = kPattern[i];
        const bool fits = p == 'D' ? (c >= '0' && c <= '9') : p == 'L' ? (c >= '1' && c <= '6') : c == p;
        if (!fits) return false;
    }
    return true;
}

// Deletes the oldest of the game's own attempt files past the newest `keep`: regular files only, read
// and removed through the folder itself, so no link is followed out of it.
void PruneFolder() {
    const int fd = open(sRec.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        struct stat st {};
        if (IsAttemptName(entry->d_name) && fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode)) {
            names.push_back(entry->d_name);
        }
    }
    std::sort(names.begin(), names.end());
    for (size_t i = 0; i + size_t(sRec.keep) < names.size(); ++i) unlinkat(fd, names[i].c_str(), 0);
    closedir(dir);
}

// The kept-replays folder, made when missing; false (said once a run) when it is a link or not a
// folder: the game writes and deletes only inside a real folder of its own.
bool KeepFolderReady() {
    mkdir(sRec.folder.c_str(), 0755);
    struct stat st {};
    const bool found = lstat(sRec.folder.c_str(), &st) == 0;
    if (found && S_ISDIR(st.st_mode)) return true;
    static bool said = false;
    if (!said) {
        said = true;
        const std::string why = !found ? std::string("cannot be made (") + std::strerror(errno) + ")"
                                : S_ISLNK(st.st_mode) ? "is a link"
                                                      : "is not a folder";
        std::fprintf(stderr, "replays: %s %s; no replays are kept\n", ZKFilePrintable(sRec.folder).c_str(),
                     why.c_str());
    }
    return false;
}

// The attempt's own file while it is written, and once it is closed until taken.
std::string sAttemptFile;
std::string sFinishedAttemptFile;

void BeginRecording() {
    sRec.starting = false;
    if (!sRec.oneFile) {
        sAttemptFile = NewAttemptPath(sRec.start.level);
        if (!KeepFolderReady() || !sRec.writer.Open(sAttemptFile)) return;
    }
    sRec.active = sRec.writer.BeginAttempt(sRec.start);
    sRec.lastFlush = ZKGetTime(nullptr);
}

void EndRecording() {
    if (!sRec.active) return;
    sRec.active = false;
    sRec.frameRead = false;
    sRec.writer.EndAttempt(sRec.finalDigest);
    if (!sRec.oneFile) {
        sRec.writer.Close();
        PruneFolder();
        sFinishedAttemptFile = sAttemptFile;
    }
}

void Diverge(uint32_t frame, uint64_t got, uint64_t expected) {
    if (sPlay.diverged) return;
    sPlay.diverged = true;
    sPlay.divergedAt = frame;
    sPlay.got = got;
    sPlay.expected = expected;
    std::printf("replay diverges at frame %u (digest %016" PRIx64 ", expected %016" PRIx64 ")\n", frame, got,
                expected);
    std::fflush(stdout);
}

// --- the play state with its hooks ---

void LevelLoad() {
    if (sPlay.on) {
        ReplayApplyStart(sPlay.attempt->start);
    } else if (RecordingWanted()) {
        sRec.start = ReplayCaptureStart();
        sRec.starting = true;
    }
    GameStateLevelLoad();
}

void LevelInit() {
    GameStateLevelFrameInit();
    const bool wanted = sPlay.on || sRec.starting;
    if (!wanted) return;
    const uint64_t digest = LevelRuleDigest();
    if (sPlay.on) {
        if (digest != sPlay.attempt->start.initDigest) Diverge(0, digest, sPlay.attempt->start.initDigest);
        // Nothing to play: leave before the first frame.
        if (sPlay.diverged || sPlay.attempt->frames.empty()) gNextState = STATE_QUIT;
        return;
    }
    sRec.start.initDigest = digest;
    BeginRecording();
}

void LevelUpdate() {
    // The steps a recorded frame ran, not what the speed alone would give: the recording's own frame
    // may have been cut short by a screen change the playback never sees.
    if (sPlay.on) gLevelFrameStepsWanted = int(sPlay.steps);
    GameStateLevelFrameUpdate();
    gLevelFrameStepsWanted = 0;
    if (sRec.active) ReplaySetFrameSteps(gLevelFrameStepsRun);
}

void LevelFree() {
    if (sRec.active) sRec.finalDigest = LevelRuleDigest();
    if (sPlay.on && !sPlay.diverged && sPlay.attempt->ended && sPlay.next == sPlay.attempt->frames.size()) {
        const uint64_t digest = LevelRuleDigest();
        if (digest != sPlay.attempt->finalDigest) {
            Diverge(uint32_t(sPlay.attempt->frames.size()), digest, sPlay.attempt->finalDigest);
        }
    }
    GameStateLevelFrameFree();
}

void LevelUnload() {
    GameStateLevelUnload();
    EndRecording();
}

// --- playback ---

// A FIFO, a device or a huge file is refused before anything is read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& why) {
    return ZKFileRead(path.c_str(), size_t(kMaxReplayBytes), bytes, why);
}

// One line naming what is wrong with the file; false when it holds attempts to play.
bool ReportUnreadable(const std::string& path, const ReplayFile& file) {
    if (file.error == ReplayReadError::None) return false;
    std::printf("%s\n", ReplayReadErrorLine(path, file).c_str());
    std::fflush(stdout);
    return true;
}

uint64_t NextExpectedDigest(size_t from) {
    const auto& frames = sPlay.attempt->frames;
    for (size_t i = from; i < frames.size(); ++i) {
        if (frames[i].hasDigest) return frames[i].digest;
    }
    return sPlay.attempt->ended ? sPlay.attempt->finalDigest : 0;
}

void SetViewerTitle() {
    char title[160];
    std::snprintf(title, sizeof title, "Quillmoor! replay: frame %zu of %zu, %dx%s%s", sPlay.next,
                  sPlay.attempt->frames.size(), sPlay.speed, sPlay.viewerPaused ? ", paused" : "",
                  sPlay.diverged ? ", DIVERGED" : "");
    ZKSysSetWindowTitle(title);
}

// The viewer's keys come from the devices: the game's own input is the recording's.
bool ViewerPressed(unsigned char key) {
    const bool down = ZKInputDeviceKeyDown(key);
    const bool pressed = down && !sPlay.keysBefore[key];
    sPlay.keysBefore[key] = down;
    return pressed;
}

// True when a control changed the viewer's state.
bool ViewerControls() {
    const bool pause = ViewerPressed(ZK_VK_SPACE) | ViewerPressed('P');
    const bool faster = ViewerPressed(ZK_VK_RIGHT) | ViewerPressed(ZK_VK_OEM_PLUS) | ViewerPressed(ZK_VK_ADD);
    const bool slower = ViewerPressed(ZK_VK_LEFT) | ViewerPressed(ZK_VK_OEM_MINUS) | ViewerPressed(ZK_VK_SUBTRACT);
    if (ViewerPressed('Q')) sPlay.quit = true;
    if (pause && !sPlay.diverged) sPlay.viewerPaused = !sPlay.viewerPaused;
    if (faster && sPlay.speed < 8) sPlay.speed *= 2;
    if (slower && sPlay.speed > 1) sPlay.speed /= 2;
    if (pause || faster || slower) SetViewerTitle();
    return pause || faster || slower;
}

void ViewerStatus();

// The last shown picture again with the status as it is now: no frame is run for it, so nothing of
// the rules moves.
void ViewerShowStatus() {
    ZKGfxStart();
    if (ZKGfxDrawKeptFrame()) ViewerStatus();
    ZKGfxEnd();
}

// Between two frames of the replay: while the viewer is paused no frame runs at all, so nothing
// of the rules (the generator included) moves; the last picture stays in the window.
void ViewerWait() {
    bool changed = ViewerControls();
    while ((sPlay.viewerPaused || sPlay.diverged) && !sPlay.quit && ZKSysDoesWindowExist()) {
        if (changed) ViewerShowStatus();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        ZKSysUpdate();
        changed = ViewerControls();
    }
}

void ViewerStatus() {
    if (sPlay.font == 0) sPlay.font = ZKGfxCreateFont("Sans", 18, true, false);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    // Glyph bitmaps carry no alpha of their own: unblended, they show in the text colour.
    ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZKGfxSetTransparency(1.0f);
    char text[160];
    if (sPlay.diverged) {
        std::snprintf(text, sizeof text, "REPLAY DIVERGES AT FRAME %u", sPlay.divergedAt);
        ZKGfxPrint(sPlay.font, text, -390, 280, 1.0f, 0.2f, 0.2f);
    } else {
        std::snprintf(text, sizeof text, "replay %zu / %zu  %dx%s", sPlay.next, sPlay.attempt->frames.size(),
                      sPlay.speed, sPlay.viewerPaused ? "  paused" : "");
        ZKGfxPrint(sPlay.font, text, -390, 280, 1.0f, 1.0f, 1.0f);
    }
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
}

void PlaybackFrameStart() {
    if (sPlay.viewer && sPlay.subFrame == 0) ViewerWait();
    if (sPlay.viewer) ZKSysFrameStart();
    const ReplayFrame& frame = sPlay.attempt->frames[sPlay.next];
    ZKInputSetPlayback(&frame.input);
    ZKInputUpdate();
    gDeltaTime = frame.deltaTime;
    sPlay.steps = frame.steps;
}

void PlaybackFrameEnd() {
    const auto& frames = sPlay.attempt->frames;
    const ReplayFrame& frame = frames[sPlay.next];
    const uint32_t number = uint32_t(++sPlay.next);
    if (frame.hasDigest) {
        const uint64_t digest = LevelRuleDigest();
        if (digest != frame.digest) Diverge(number, digest, frame.digest);
    }
    if (gLevelWon && !sPlay.sawWon) {
        sPlay.sawWon = true;
        sPlay.stars = gStarsEarned;
    }
    // Endless counts the waves cleared up to the crystal's fall, or to the recording's end.
    if (!sPlay.sawLost) sPlay.wavesCleared = EndlessWavesCleared();
    if (gLevelLost) sPlay.sawLost = true;
    const bool last = sPlay.next >= frames.size();
    if (!sPlay.diverged && !last && gNextState != STATE_LEVEL) {
        // The level ended before its recording did.
        Diverge(number, LevelRuleDigest(), NextExpectedDigest(sPlay.next));
    }
    if (sPlay.viewer) {
        sPlay.subFrame = (sPlay.subFrame + 1) % sPlay.speed;
        if (sPlay.subFrame == 0 || last || sPlay.diverged) {
            sPlay.subFrame = 0;
            // Kept without the status, which a pause shows again as it changes.
            ZKGfxKeepFrame();
            ViewerStatus();
            ZKSysFrameEnd();
            if (sPlay.next % 30 == 0 || sPlay.diverged) SetViewerTitle();
        } else {
            // An unshown frame ends as a shown one would, without the swap and the wait: the next
            // frame's first draw then sets the view and viewport afresh.
            ZKGfxSetRenderMode(ZK_RENDER_MODE_NONE);
        }
        // A divergence stays on screen until the viewer is closed.
        if (sPlay.diverged) ViewerWait();
    }
    if (last || sPlay.diverged || sPlay.quit || gNextState != STATE_LEVEL) gNextState = STATE_QUIT;
}

GameLoopOps PlaybackOps(bool viewer) {
    GameLoopOps ops;
    ops.stateEntry = [] { ZKSysReset(); };
    ops.frameStart = PlaybackFrameStart;
    if (viewer) ops.resumeAudio = [] { SoundChannelsSetPaused(false); };
    ops.pauseOverlay = [] {
        SoundChannelsSetPaused(true);
        PauseOverlayUpdate();
    };
    if (viewer) ops.cursorDraw = [] { CursorDraw(); };
    ops.frameEnd = PlaybackFrameEnd;
    ops.windowExists = [viewer] { return !viewer || ZKSysDoesWindowExist() != 0; };
    ops.escapeTriggered = [] { return ZKInputCheckTriggered(ZK_VK_ESCAPE); };
    ops.frameTime = [] { return double(gDeltaTime); };
    return ops;
}

// Plays one attempt through the state loop; prints its line unless it diverged. Returns the exit code.
int PlayAttempt(const ReplayAttempt& attempt, bool viewer) {
    sPlay.on = true;
    sPlay.viewer = viewer;
    sPlay.attempt = &attempt;
    sPlay.next = 0;
    sPlay.steps = 1;
    sPlay.diverged = false;
    sPlay.subFrame = 0;
    sPlay.sawWon = sPlay.sawLost = false;
    sPlay.stars = 0;
    sPlay.wavesCleared = 0;
    const bool heldScores = gScoresReadOnly;
    gScoresReadOnly = true;  // watching or checking never changes the player's progress
    if (viewer) SetViewerTitle();
    gCurrentState = gNextState = STATE_LEVEL;
    GameStateLoop(PlaybackOps(viewer));
    gScoresReadOnly = heldScores;
    ZKInputSetPlayback(nullptr);
    sPlay.on = false;
    if (sPlay.diverged) return 3;
    if (sPlay.quit || (viewer && sPlay.next < attempt.frames.size())) return 0;
    std::printf("%s\n", ReplayOutcomeLine(uint32_t(attempt.frames.size()), attempt.start.level, sPlay.sawWon,
                                         sPlay.stars, sPlay.sawLost, attempt.ended, attempt.start.mode,
                                         sPlay.wavesCleared)
                            .c_str());
    std::fflush(stdout);
    return 0;
}

int PlayFile(const std::string& path, bool viewer) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadWhole(path, bytes, why)) {
        std::printf("replay cannot be read: %s: %s\n", ZKFilePrintable(path).c_str(), why.c_str());
        return 2;
    }
    const ReplayFile file = ReplayDecode(bytes.data(), bytes.size());
    if (ReportUnreadable(path, file)) return 2;
    if (file.attempts.empty()) {
        std::printf("replay holds no level attempt: %s\n", ZKFilePrintable(path).c_str());
        return 2;
    }
    sPlay.quit = false;
    for (const ReplayAttempt& attempt : file.attempts) {
        // Between attempts too the viewer answers Q, the close button and the signals: a file of
        // attempts without frames would otherwise hold it for as long as their Loads take.
        if (viewer) {
            ZKSysUpdate();
            ViewerControls();
            if (sPlay.quit || !ZKSysDoesWindowExist()) break;
        }
        const int code = PlayAttempt(attempt, viewer);
        if (code != 0) return code;
        if (sPlay.quit || (viewer && !ZKSysDoesWindowExist())) break;
    }
    return 0;
}

}  // namespace

StateFunctions ReplayLevelFunctions() {
    return {LevelLoad, LevelInit, LevelUpdate, GameStateLevelFrameDraw, LevelFree, LevelUnload};
}

bool ReplayRecordTo(const std::string& path) {
    sRec.oneFile = true;
    sRec.folder.clear();
    return sRec.writer.Open(path);
}

void ReplayKeepLast(const std::string& folder, int keep) {
    sRec.oneFile = false;
    sRec.folder = folder;
    sRec.keep = keep < 1 ? 1 : keep;
}

std::string ReplayDefaultFolder() {
    const std::string scores = ScoresPath();
    const size_t slash = scores.rfind('/');
    return (slash == std::string::npos ? std::string(".") : scores.substr(0, slash)) + "/replays";
}

void ReplayFrameInputRead() {
    if (!sRec.active || gCurrentState != STATE_LEVEL) return;
    ZKInputGetFrame(&sRec.frame.input);
    sRec.frame.deltaTime = gDeltaTime;
    sRec.frameRead = true;
}

void ReplayFrameDone() {
    if (!sRec.active || !sRec.frameRead) return;
    sRec.frameRead = false;
    if (HudControlsTakeFocusPause()) sRec.frame.input.down[kFocusPauseKey >> 3] |= uint8_t(1u << (kFocusPauseKey & 7));
    sRec.frame.steps = uint32_t(sRec.steps);
    sRec.steps = 1;
    const uint32_t number = sRec.writer.FrameCount() + 1;
    sRec.frame.hasDigest = number % kReplayDigestEvery == 0;
    sRec.frame.digest = sRec.frame.hasDigest ? LevelRuleDigest() : 0;
    sRec.writer.AddFrame(sRec.frame);
    const double now = ZKGetTime(nullptr);
    // Records reach the disk every 60 frames, and at least once a second when frames are slow.
    if (sRec.frame.hasDigest || now - sRec.lastFlush >= 1.0) {
        sRec.writer.Flush();
        sRec.lastFlush = now;
    }
}

void ReplaySetFrameSteps(int steps) {
    sRec.steps = steps < 1 ? 1 : steps;
}

void ReplayStopRecording() {
    EndRecording();
    sRec.writer.Close();
    sRec.oneFile = false;
    sRec.folder.clear();
}

int ReplayVerifyFile(const std::string& path) { return PlayFile(path, false); }

int ReplayWatchFile(const std::string& path) {
    // The viewer sets its own pace; the game's speed button would show a speed it does not keep.
    HudControlsSetSpeedButtonShown(false);
    const int code = PlayFile(path, true);
    HudControlsSetSpeedButtonShown(true);
    if (sPlay.font != 0) ZKGfxDestroyFont(sPlay.font);
    sPlay.font = 0;
    return code;
}

std::string ReplayOutcomeLine(uint32_t frames, int level, bool won, int stars, bool lost, bool ended) {
    return ReplayOutcomeLine(frames, level, won, stars, lost, ended, PlainMode(), 0);
}

std::string ReplayOutcomeLine(uint32_t frames, int level, bool won, int stars, bool lost, bool ended,
                              const LevelMode& mode, int wavesCleared) {
    // The plain level's line names no mode.
    std::string what;
    if (mode.kind == MODE_DAILY) what = "run of the day, ";
    if (mode.endless) {
        what += "endless, ";
    } else if (mode.kind != MODE_PLAIN) {
        const char* name = ChallengeOf(level, mode.challenge).name;
        what += std::string("challenge ") + (name[0] != '\0' ? name : "(unnamed)") + ", ";
    }
    char line[192];
    if (mode.endless && !won) {
        std::snprintf(line, sizeof line, "replay ok: %u frames, level %d, %s%s %d waves", frames, level, what.c_str(),
                      lost ? "cleared" : (ended ? "left after" : "still running after"), wavesCleared);
    } else if (won) {
        std::snprintf(line, sizeof line, "replay ok: %u frames, level %d, %swon with %d stars", frames, level,
                      what.c_str(), stars);
    } else {
        std::snprintf(line, sizeof line, "replay ok: %u frames, level %d, %s%s", frames, level, what.c_str(),
                      lost ? "lost" : (ended ? "left" : "still running"));
    }
    return line;
}

std::string ReplayTakeFinishedAttemptFile() {
    std::string path;
    path.swap(sFinishedAttemptFile);
    return path;
}
