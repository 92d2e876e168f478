// ReplayTest.cpp -- level attempts recorded through the real state loop with a GL window, then
// checked by the game's own --verify run, headless, in a process of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "GameStateManager.h"
#include "GameSpeed.h"
#include "LevelState.h"
#include "Globals.h"
#include "Level.h"
#include "Overlays.h"
#include "ProgramEntry.h"
#include "Replay.h"
#include "ReplayFormat.h"
#include "Settings.h"
#include "TestEngine.h"
#include "Tile.h"
#include "Tower.h"
#include "UiTestSupport.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMath.h"
#include "zorvik/ZKSystem.h"

namespace {

struct Mouse {
    float x = -390.0f, y = -290.0f;
    bool left = false;
    std::vector<int> keys;  // held down in this frame
};

// The keys scripts may hold.
constexpr int kScriptKeys[] = {ZK_VK_ESCAPE, '1', '2', '3', 'N'};
using Script = std::function<Mouse(int frame)>;

struct Verified {
    int code = -1;
    std::string out;
};

// The game's own headless check of a file, as a player would run it.
Verified Verify(const std::string& file) {
    const std::string command = "cd '" + std::string(ZK_TEST_BINARY_DIR) + "' && ./quillmoor --verify '" + file +
                                "' 2>/dev/null";
    Verified v;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return v;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) v.out += buffer;
    const int status = pclose(pipe);
    v.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return v;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Frame times as a real clock gives them: around 1/60 s, never twice quite the same.
double JitteredFrameTime(int frame) {
    return 1.0 / 60.0 + double((frame * 7919) % 41 - 20) * 1e-6;
}

class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        if (!TestEngineStart()) GTEST_SKIP() << "no GL context";
        folder_ = std::make_unique<uitest::ScratchFolder>(true);
        OverlaysLoad();
    }
    void TearDown() override {
        OverlaysFree();
        ZKInputTestClear();
        GameStateClearRegistry();
        folder_.reset();
    }
    std::string Path(const char* name) const { return (folder_->path() / name).string(); }

    // One attempt of `level` in the real loop with the game's frame work, recorded into file;
    // ends after `frames` frames or when the level leaves. Returns the frames played.
    int Record(const std::string& file, int level, unsigned seed, int frames, const Script& script) {
        EXPECT_TRUE(ReplayRecordTo(file));
        ZKRandSeed(seed);
        const int played = Play(level, frames, script);
        ReplayStopRecording();
        return played;
    }

    // One attempt in the real loop, recorded where recording goes.
    int Play(int level, int frames, const Script& script) {
        gPaused = gConfirmOpen = gOptionsOpen = gHelpOpen = false;
        gLevelWon = gLevelLost = gBossDefeated = false;
        gStarsEarned = 0;
        for (int& s : gLevelStars) s = 0;
        ZKInputTestClear();
        GameStateClearRegistry();
        GameRegisterStates();
        gCurrentLevel = level;
        gCurrentState = gNextState = STATE_LEVEL;
        GameLoopOps ops = GameFrameOps();
        const auto frameStart = ops.frameStart;
        int frame = 0;
        ops.frameStart = [&] {
            if (gCurrentState != STATE_LEVEL) {
                gNextState = STATE_QUIT;
            } else {
                const Mouse m = script(frame);
                uitest::SetMouse(m.x, m.y, m.left);
                for (int key : kScriptKeys) {
                    ZKInputTestSetKey(key, std::find(m.keys.begin(), m.keys.end(), key) != m.keys.end());
                }
                if (++frame >= frames) gNextState = STATE_QUIT;
            }
            frameStart();
        };
        ops.frameTime = [&frame] { return JitteredFrameTime(frame); };
        GameStateLoop(ops);
        ZKInputTestClear();
        return frame;
    }

    std::unique_ptr<uitest::ScratchFolder> folder_;
};

Mouse Idle(int) { return Mouse{}; }

// Presses on tile `from` at frame `at`, moves to tile `to` over some frames, releases there.
Mouse Drag(int frame, int at, ZKVec2 from, ZKVec2 to) {
    Mouse m;
    const int t = frame - at;
    if (t < 0 || t > 40) return m;
    const float k = t < 10 ? 0.0f : (t > 30 ? 1.0f : float(t - 10) / 20.0f);
    m.x = from.x + (to.x - from.x) * k;
    m.y = from.y + (to.y - from.y) * k;
    m.left = t < 36;
    return m;
}

ZKVec2 TowerPosition(size_t i) { return i < gTowers.size() ? gTowers[i]->position : ZKVec2{-390.0f, -290.0f}; }

// The first free tile on the board, from the end (far from the towers the game placed).
ZKVec2 SomeFreeTile() {
    for (size_t i = gTiles.size(); i-- > 0;) {
        if (gTiles[i]->mesh != nullptr && gTiles[i]->state == TILE_FREE) return gTiles[i]->position;
    }
    return {0.0f, 0.0f};
}

TEST_F(ReplayTest, DragsAndMergesReplayHeadlessWithTheirResult) {
    // Level 1: after the countdown, tower 0 is dropped on tower 1 (a merge), then one tower moved.
    ZKVec2 mergeFrom{}, mergeTo{}, moveFrom{}, moveTo{};
    size_t towersBeforeMerge = 0, towersAfterMerge = 0;
    const std::string file = Path("drags.qmreplay");
    const int frames = Record(file, 1, 42u, 1500, [&](int f) {
        if (f == 200) {
            towersBeforeMerge = gTowers.size();
            mergeFrom = TowerPosition(0);
            mergeTo = TowerPosition(1);
        }
        if (f == 260) {
            towersAfterMerge = gTowers.size();
            moveFrom = TowerPosition(0);
            moveTo = SomeFreeTile();
        }
        if (f >= 200 && f < 250) return Drag(f, 200, mergeFrom, mergeTo);
        if (f >= 260 && f < 310) return Drag(f, 260, moveFrom, moveTo);
        return Mouse{};
    });
    ASSERT_EQ(frames, 1500);
    ASSERT_EQ(towersAfterMerge + 1, towersBeforeMerge) << "the scripted drop merged two towers";
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out, "replay ok: 1500 frames, level 1, left\n");
}

TEST_F(ReplayTest, AnAttemptBegunAtAKeptSpeedReplaysAtThatSpeed) {
    // The speed chosen in an earlier level carries into this one; the checker starts at 1x.
    GameSpeedSet(3);
    ZKVec2 from{}, to{};
    const std::string file = Path("fast.qmreplay");
    const int frames = Record(file, 3, 11u, 900, [&](int f) {
        if (f == 150) {
            from = TowerPosition(0);
            to = SomeFreeTile();
        }
        if (f >= 150 && f < 200) return Drag(f, 150, from, to);
        return Mouse{};
    });
    GameSpeedSet(1);
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out.rfind("replay ok: " + std::to_string(frames) + " frames, level 3", 0), 0u) << v.out;
}

class ReplayLevelTest : public ReplayTest, public testing::WithParamInterface<int> {};

TEST_P(ReplayLevelTest, RunsHeadlessAsInTheWindow) {
    // A few thousand frames with drags across the board: the headless run must meet every digest
    // the windowed run recorded.
    const int level = GetParam();
    const std::string file = Path("level.qmreplay");
    ZKVec2 from{}, to{};
    const int frames = Record(file, level, 7u * unsigned(level), 2400, [&](int f) {
        const int phase = f % 400;
        if (phase == 190) {
            from = TowerPosition(size_t(f / 400) % 3);
            to = SomeFreeTile();
        }
        if (phase >= 190 && phase < 240) return Drag(f, f - phase + 190, from, to);
        return Mouse{};
    });
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out.rfind("replay ok: " + std::to_string(frames) + " frames, level " + std::to_string(level), 0), 0u)
        << v.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayLevelTest, testing::Range(1, 7),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

// Pauses, taken in every way the player can, at every speed: the paused frame may have run only some
// of its steps and what an unshown frame ends with, and the replay must run exactly that.
enum class PauseBy { Escape, PauseButton };
enum class PauseWhen { InPlay, WaveStart, LevelEnd };
struct PauseCase {
    const char* name;
    int level;
    int speed;
    PauseBy by;
    PauseWhen when;
    int speedInPausedFrame;  // 0: none; else the digit key pressed in the frame that pauses
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class ReplayPauseTest : public ReplayTest, public testing::WithParamInterface<PauseCase> {};

// The input of a pause at frame `at`: the key or a click on the pause button; Escape resumes 20 frames on.
Mouse PauseAt(int frame, int at, const PauseCase& c) {
    Mouse m;
    if (frame == at) {
        if (c.by == PauseBy::Escape) m.keys.push_back(ZK_VK_ESCAPE);
        if (c.speedInPausedFrame != 0) m.keys.push_back('0' + c.speedInPausedFrame);
    }
    if (c.by == PauseBy::PauseButton && (frame == at || frame == at - 1)) {
        m.x = 330.0f;
        m.y = 250.0f;
        m.left = frame == at;
    }
    if (frame == at + 20) m.keys.push_back(ZK_VK_ESCAPE);
    return m;
}

TEST_P(ReplayPauseTest, PausedAndResumedVerifies) {
    const PauseCase& c = GetParam();
    // A first run without the pause finds the drawn frame the moment falls in.
    GameSpeedSet(c.speed);
    int at = 150;
    if (c.when != PauseWhen::InPlay) {
        uitest::ResetLevelRules();
        ZKRandSeed(7u);
        int wave = 0;
        int found = -1;
        Play(c.level, 4000, [&](int f) {
            if (found < 0 && c.when == PauseWhen::WaveStart && gWaveNumber != wave && f > 1) found = f - 1;
            if (found < 0 && c.when == PauseWhen::LevelEnd && (gLevelWon || gLevelLost)) found = f - 1;
            wave = gWaveNumber;
            return Mouse{};
        });
        ASSERT_GT(found, 0) << "the moment never came";
        at = found;
    }
    GameSpeedSet(c.speed);
    uitest::ResetLevelRules();
    const std::string file = Path("paused.qmreplay");
    bool paused = false;
    const int frames = Record(file, c.level, 7u, at + 200, [&](int f) {
        if (f == at + 1) paused = gPaused || gLevelWon || gLevelLost;
        return PauseAt(f, at, c);
    });
    GameSpeedSet(1);
    EXPECT_TRUE(paused) << "the scripted pause (or the level's end) came at frame " << at;
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out.rfind("replay ok: " + std::to_string(frames) + " frames, level " + std::to_string(c.level), 0),
              0u)
        << v.out;
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, ReplayPauseTest,
    testing::Values(PauseCase{"EscapeAt1x", 1, 1, PauseBy::Escape, PauseWhen::InPlay, 0},
                    PauseCase{"EscapeAt2x", 1, 2, PauseBy::Escape, PauseWhen::InPlay, 0},
                    PauseCase{"EscapeAt3x", 2, 3, PauseBy::Escape, PauseWhen::InPlay, 0},
                    PauseCase{"ButtonAt1x", 1, 1, PauseBy::PauseButton, PauseWhen::InPlay, 0},
                    PauseCase{"ButtonAt2x", 2, 2, PauseBy::PauseButton, PauseWhen::InPlay, 0},
                    PauseCase{"ButtonAt3x", 1, 3, PauseBy::PauseButton, PauseWhen::InPlay, 0},
                    PauseCase{"EscapeAsTheWaveStartsAt2x", 1, 2, PauseBy::Escape, PauseWhen::WaveStart, 0},
                    PauseCase{"ButtonAsTheWaveStartsAt3x", 3, 3, PauseBy::PauseButton, PauseWhen::WaveStart, 0},
                    PauseCase{"EscapeAsTheLevelEndsAt3x", 1, 3, PauseBy::Escape, PauseWhen::LevelEnd, 0},
                    PauseCase{"ButtonAsTheLevelEndsAt2x", 1, 2, PauseBy::PauseButton, PauseWhen::LevelEnd, 0},
                    PauseCase{"EscapeWithASpeedChangeAt2x", 1, 2, PauseBy::Escape, PauseWhen::InPlay, 3},
                    PauseCase{"ButtonWithASpeedChangeAt3x", 2, 3, PauseBy::PauseButton, PauseWhen::InPlay, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The player's "pause on focus loss" pauses a recorded attempt; the checker, whose window never loses
// the focus and whose setting is off, pauses in the same frame.
TEST_F(ReplayTest, APauseOnFocusLossReplaysWhereverTheCheckRuns) {
    const bool saved = gSettings.pauseOnFocusLoss;
    gSettings.pauseOnFocusLoss = true;
    gZKSysAppActive = 1;
    GameSpeedSet(2);
    uitest::ResetLevelRules();
    bool paused = false;
    const std::string file = Path("focus.qmreplay");
    const int frames = Record(file, 2, 5u, 600, [&](int f) {
        if (f == 200) gZKSysAppActive = 0;
        if (f == 201) paused = gPaused;
        if (f == 230) gZKSysAppActive = 1;
        Mouse m;
        if (f == 240) m.keys.push_back(ZK_VK_ESCAPE);
        return m;
    });
    gSettings.pauseOnFocusLoss = saved;
    GameSpeedSet(1);
    EXPECT_TRUE(paused) << "the focus loss paused the recorded attempt";
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out.rfind("replay ok: " + std::to_string(frames) + " frames, level 2", 0), 0u) << v.out;
}

// The kept-replays folder holds the player's own things beside the game's attempts: pruning deletes
// only regular files the game named itself, and never works through a link.
TEST_F(ReplayTest, PruningKeepsWhatTheGameDidNotNameAndNeverFollowsALink) {
    namespace fs = std::filesystem;
    const fs::path folder = folder_->path() / "replays";
    const fs::path outside = folder_->path() / "outside";
    fs::create_directories(folder);
    fs::create_directories(outside);
    WriteBytes((outside / "keep.txt").string(), {1, 2, 3});
    WriteBytes((folder / "20191231-my-best-run.qmreplay").string(), {1});
    fs::create_symlink(outside / "keep.txt", folder / "20000101-000000-000-level1.qmreplay");
    fs::create_directory(folder / "20000101-000000-001-level1.qmreplay");
    ReplayKeepLast(folder.string(), 3);
    for (int attempt = 0; attempt < 5; ++attempt) Play(1, 3, Idle);
    ReplayStopRecording();
    int attempts = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().filename().string().find("-level1.qmreplay") == 19) {
            ++attempts;
        }
    }
    EXPECT_EQ(attempts, 3) << "the newest three attempts kept";
    EXPECT_TRUE(fs::exists(folder / "20191231-my-best-run.qmreplay"));
    EXPECT_TRUE(fs::is_symlink(folder / "20000101-000000-000-level1.qmreplay"));
    EXPECT_TRUE(fs::is_directory(folder / "20000101-000000-001-level1.qmreplay"));
    EXPECT_EQ(ReadBytes((outside / "keep.txt").string()).size(), 3u);

    // A replays folder that is a link to elsewhere is not used at all.
    const fs::path linked = folder_->path() / "linked";
    fs::create_directory_symlink(outside, linked);
    ReplayKeepLast(linked.string(), 3);
    Play(1, 3, Idle);
    ReplayStopRecording();
    int written = 0;
    for (const auto& entry : fs::directory_iterator(outside)) written += entry.path().extension() == ".qmreplay";
    EXPECT_EQ(written, 0) << "nothing written through the link";
}

// Seconds the viewer, started on file, takes to end after a SIGTERM sent once its window is up.
double ViewerSecondsToEndAfterSignal(const std::string& file) {
    const std::string command = "cd '" + std::string(ZK_TEST_BINARY_DIR) + "' && ./quillmoor --window --replay '" +
                                file + "' >/dev/null 2>&1 & pid=$!; sleep 1; kill -TERM $pid; wait $pid";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    EXPECT_NE(status, -1);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - 1.0;
}

// Attempts without a frame give the viewer no frame to read its controls in: it answers between them.
TEST_F(ReplayTest, TheViewerAnswersASignalBetweenEmptyAttempts) {
    const std::string one = Path("one.qmreplay");
    Record(one, 1, 3u, 1, Idle);
    const std::vector<uint8_t> bytes = ReadBytes(one);
    const ReplayFile decoded = ReplayDecode(bytes.data(), bytes.size());
    ASSERT_EQ(decoded.attempts.size(), 1u);
    const std::string many = Path("many-empty.qmreplay");
    {
        ReplayWriter writer;
        ASSERT_TRUE(writer.Open(many));
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(writer.BeginAttempt(decoded.attempts[0].start));
            // Nothing happened between Init and Free.
            ASSERT_TRUE(writer.EndAttempt(decoded.attempts[0].start.initDigest));
        }
        writer.Close();
    }
    EXPECT_LT(ViewerSecondsToEndAfterSignal(many), 3.0);
}

// A replay the version before this one recorded, whose rules this version keeps, still checks.
TEST_F(ReplayTest, AReplayOfTheVersionBeforeStillVerifies) {
    const Verified v = Verify(std::string(ZK_TEST_SOURCE_DIR) + "/tests/fuzz/replay_seeds/level1_240_idle_frames.qmreplay");
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out.rfind("replay ok: ", 0), 0u) << v.out;
}

TEST_F(ReplayTest, SeveralAttemptsInOneFileGiveOneLineEach) {
    const std::string file = Path("two.qmreplay");
    ASSERT_TRUE(ReplayRecordTo(file));
    // Two attempts through one recording: the file stays open across them.
    ZKRandSeed(5u);
    Play(2, 400, Idle);
    Play(3, 400, Idle);
    ReplayStopRecording();
    const Verified v = Verify(file);
    EXPECT_EQ(v.code, 0) << v.out;
    EXPECT_EQ(v.out, "replay ok: 400 frames, level 2, left\nreplay ok: 400 frames, level 3, left\n");
}

TEST_F(ReplayTest, ACutRecordingVerifiesUpToItsLastRecord) {
    const std::string file = Path("whole.qmreplay");
    Record(file, 4, 11u, 700, Idle);
    const std::vector<uint8_t> whole = ReadBytes(file);
    const ReplayFile decoded = ReplayDecode(whole.data(), whole.size());
    ASSERT_EQ(decoded.attempts.size(), 1u);
    ASSERT_TRUE(decoded.attempts[0].ended);
    // Cut where a kill could leave it: anywhere, since every record is written whole and flushed.
    size_t lastFrames = 0;
    for (size_t cut : {whole.size() - 1, whole.size() * 3 / 4, whole.size() / 2, size_t(120)}) {
        std::vector<uint8_t> prefix(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
        const ReplayFile part = ReplayDecode(prefix.data(), prefix.size());
        ASSERT_EQ(part.error, ReplayReadError::None) << "cut at " << cut;
        ASSERT_EQ(part.attempts.size(), 1u) << "cut at " << cut;
        const size_t n = part.attempts[0].frames.size();
        EXPECT_FALSE(part.attempts[0].ended);
        EXPECT_LE(n, decoded.attempts[0].frames.size());
        WriteBytes(Path("cut.qmreplay"), prefix);
        const Verified v = Verify(Path("cut.qmreplay"));
        EXPECT_EQ(v.code, 0) << v.out;
        EXPECT_EQ(v.out, "replay ok: " + std::to_string(n) + " frames, level 4, still running\n") << "cut at " << cut;
        if (cut == whole.size() / 2) lastFrames = n;
    }
    EXPECT_GE(lastFrames, 240u) << "half the file holds about half the frames";
}

TEST_F(ReplayTest, AFlippedByteIsABrokenRecordAndAWrongDigestADivergence) {
    const std::string file = Path("run.qmreplay");
    Record(file, 2, 3u, 400, Idle);
    std::vector<uint8_t> bytes = ReadBytes(file);
    for (size_t at : {bytes.size() / 3, bytes.size() / 2, bytes.size() - 3}) {
        std::vector<uint8_t> flipped = bytes;
        flipped[at] ^= 0x10;
        WriteBytes(Path("flipped.qmreplay"), flipped);
        const Verified v = Verify(Path("flipped.qmreplay"));
        EXPECT_EQ(v.code, 2) << "byte " << at << ": " << v.out;
        EXPECT_EQ(v.out.rfind("replay has a broken record at frame ", 0), 0u) << v.out;
    }

    // A well-formed replay whose 120th frame expects another rule state.
    ReplayFile decoded = ReplayDecode(bytes.data(), bytes.size());
    ASSERT_EQ(decoded.attempts.size(), 1u);
    ReplayAttempt& attempt = decoded.attempts[0];
    ASSERT_TRUE(attempt.frames[119].hasDigest);
    const uint64_t real = attempt.frames[119].digest;
    attempt.frames[119].digest = real ^ 0x5A5A;
    ReplayWriter writer;
    ASSERT_TRUE(writer.Open(Path("wrong.qmreplay")));
    writer.BeginAttempt(attempt.start);
    for (const ReplayFrame& f : attempt.frames) writer.AddFrame(f);
    writer.EndAttempt(attempt.finalDigest);
    writer.Close();
    const Verified v = Verify(Path("wrong.qmreplay"));
    EXPECT_EQ(v.code, 3) << v.out;
    char line[128];
    std::snprintf(line, sizeof line, "replay diverges at frame 120 (digest %016llx, expected %016llx)\n",
                  static_cast<unsigned long long>(real), static_cast<unsigned long long>(real ^ 0x5A5A));
    EXPECT_EQ(v.out, line);
}

// A value unlike v, of its type.
template <typename T>
T Other(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return !v;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(v + static_cast<T>(3));
    } else {
        return v;
    }
}

// A rule value that neither Load nor Init sets comes into an attempt from before it: without it in
// the start record, a replay of a second attempt starts from another state than the game did.
TEST(ReplayStartRecord, CarriesEveryRuleValueKeptAcrossLevels) {
    int index = 0;
    for (;; ++index) {
        uitest::ResetLevelRules();
        int seen = 0;
        bool found = false;
        VisitLevelGlobals([&](auto& value, const auto& initial, unsigned flags) {
            if ((flags & kLevelValueKept) != 0 && seen++ == index) {
                value = Other(initial);
                found = true;
            }
        });
        if (!found) break;
        const ReplayStart start = ReplayCaptureStart();
        uitest::ResetLevelRules();
        ReplayApplyStart(start);
        seen = 0;
        VisitLevelGlobals([&](auto& value, const auto& initial, unsigned flags) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>) {
                if ((flags & kLevelValueKept) != 0 && seen++ == index) {
                    EXPECT_EQ(value, Other(initial)) << "kept rule value " << index << " is not in the start record";
                }
            }
        });
    }
    EXPECT_GE(index, 16);
    uitest::ResetLevelRules();
    ZKInputSetPlayback(nullptr);
}

}  // namespace
