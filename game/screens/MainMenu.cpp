// MainMenu.cpp -- loading screen, drifting clouds, level select with locks and star leaves.
#include "MainMenu.h"

#include "Cursor.h"
#include "Globals.h"
#include "LevelSelectModes.h"
#include "LockBadges.h"
#include "ModePanel.h"
#include "Overlays.h"
#include "Records.h"
#include "Scores.h"
#include "SettingsFile.h"
#include "SettingsPanel.h"
#include "SkipPress.h"
#include "Stars.h"
#include "Sound.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKSystem.h"

// Builds the level-select menu and turns hovers, clicks and keys into state changes. Load blocks
// while it runs its own loading frames, then creates the scenery and starts the music; Init then
// adds the buttons. Each Update moves the clouds and, unless a panel is open, refreshes the hover
// boxes before testing clicks, which set gNextState. Draw paints back to front and also runs the
// open panels, so their answers are taken there and not in Update. The level hover flag, star
// leaves and pending stars question are shared between these steps.
std::unique_ptr<Background> gLoadingStrip;
std::unique_ptr<Goblin> gLoadingGoblin;
std::unique_ptr<Background> gMenuBackground;
std::unique_ptr<Background> gStarPanel;
std::unique_ptr<Background> gClouds[3];
int gCloudPositions[3] = {0, 0, 0};

std::vector<std::unique_ptr<Buttons>> gLevelButtons;
std::vector<std::unique_ptr<Buttons>> gMenuButtons;
std::vector<std::unique_ptr<Buttons>> gStarLeaves;

bool gLevelHovered = false;
bool gShowStarPanel = false;

namespace {

ObjectDrawer sMenuDrawer;

// The unequal starts give the clouds different cycle lengths: the first needs 1350 steps from -900
// to 450, the last only 900 from -450, so they keep drifting apart.
constexpr int kCloudStart[3] = {-900, -650, -450};
constexpr float kCloudY[3] = {250.0f, 150.0f, 200.0f};

struct ButtonPlace {
    float x, y;
};
constexpr ButtonPlace kLevelButtonPlaces[6] = {
    {-350.0f, 50.0f}, {-275.0f, -75.0f}, {-50.0f, -225.0f},
    {0.0f, 100.0f},   {75.0f, 210.0f},   {330.0f, 80.0f}};
// Indexed by buttonType: how to play, credits, exit, mute.
constexpr ButtonPlace kMenuButtonPlaces[4] = {
    {300.0f, -100.0f}, {300.0f, -165.0f}, {300.0f, -230.0f}, {300.0f, -35.0f}};

// Draws one complete frame by itself, because Load does not return to the caller between loading
// frames. An object without a mesh is left out and the frame still completes.
void DrawLoadingFrame(float stripCellsX, float goblinCellsX, float goblinCellsY) {
    ZKSysFrameStart();
    if (gLoadingStrip->mesh != nullptr) {
        sMenuDrawer.Draw(gLoadingStrip.get(), stripCellsX, 1.0f);
    }
    if (gLoadingGoblin->mesh != nullptr) {
        sMenuDrawer.Draw(gLoadingGoblin.get(), goblinCellsX, goblinCellsY);
    }
    ZKSysFrameEnd();
}

void MoveClouds() {
    for (int i = 0; i < 3; ++i) {
        if (gCloudPositions[i] < 450) {
            ++gCloudPositions[i];
        } else {
            // A cloud that has reached 450 jumps back to its own start, not to a common one.
            gCloudPositions[i] = kCloudStart[i];
        }
        BackgroundPlace(*gClouds[i], 100.0f, 50.0f, static_cast<float>(gCloudPositions[i]), kCloudY[i]);
    }
}

// Level buttons are numbered from 0.
bool LevelLocked(int buttonType) { return !LevelOpen(buttonType + 1); }

// One leaf per k while fewer than three exist; m is the number of missing stars.
void MakeStarLeaves(int level) {
    // With a rating of 1, missing is 2: leaf 0 is earned and leaves 1 and 2 show as missing. The
    // three leaves stand at x -140, -70 and 0.
    const int missing = 3 - gLevelStars[level];
    float x = -140.0f;
    for (int k = 0; k < 3; ++k) {
        // Stops a hover that lasts many frames from adding more leaves. The set is only rebuilt
        // after UpdateLevelButtons has cleared it.
        if (gStarLeaves.size() < 3) {
            const bool showMissing = missing == 3 || (missing == 2 && (k == 1 || k == 2)) ||
                                     (missing == 1 && k == 2);
            std::unique_ptr<Buttons> leaf = ButtonsCreate(k, x, -95.0f, 30.0f, 30.0f);
            leaf->SetLeafTexture(showMissing ? 2 : 1);
            gStarLeaves.push_back(std::move(leaf));
            x += 70.0f;
        }
        // Tells the rest of the button pass to leave the leaves and panel alone; without it the
        // next unhovered button would clear them again.
        gLevelHovered = true;
        gShowStarPanel = true;
    }
}

void UpdateMenuButtons(const BoundingBox& cursor) {
    for (auto& button : gMenuButtons) {
        button->SetWideBox();
        const bool hovered = button->IsHovered(cursor);
        switch (button->buttonType) {
            case MENU_HOW_TO_PLAY: button->SetMenuTexture(hovered ? 8 : 7); break;
            case MENU_CREDITS: button->SetMenuTexture(hovered ? 10 : 9); break;
            case MENU_EXIT: button->SetMenuTexture(hovered ? 6 : 5); break;
            case MENU_MUTE:
                if (gMuted) {
                    button->SetMenuTexture(hovered ? 14 : 13);
                } else {
                    button->SetMenuTexture(hovered ? 12 : 11);
                }
                break;
            default: break;
        }
    }
    if (!CursorClickTriggered()) {
        return;
    }
    for (auto& button : gMenuButtons) {
        if (!button->IsHovered(cursor)) {
            continue;
        }
        switch (button->buttonType) {
            case MENU_HOW_TO_PLAY: gNextState = STATE_HOW_TO_PLAY; break;
            case MENU_CREDITS: gNextState = STATE_CREDITS; break;
            case MENU_EXIT:
                // The music stops at once, before the confirmation shows.
                gVolume = 0.0f;
                gMenuChannel.setVolume(0.0f);
                gConfirmOpen = true;
                break;
            case MENU_MUTE:
                SoundToggleMute();
                SettingsChanged();
                break;
            default: break;
        }
    }
}

// The locked level under the cursor in this frame's pass, -1 for none: its note says what opens it.
int sLockedHovered = -1;
// The level whose leaves are up, -1 for none; a move straight to another level makes them anew.
int sLeavesLevel = -1;

// Every button takes the look of this frame's cursor, so a look left from one frame never lingers on a
// button the cursor has left. The first button under the cursor is the hovered one.
void UpdateLevelButtons(const BoundingBox& cursor) {
    int hovered = -1;
    for (auto& button : gLevelButtons) {
        button->SetSquareBox();
        if (hovered < 0 && button->IsHovered(cursor)) hovered = button->buttonType;
    }
    sLockedHovered = -1;
    for (auto& button : gLevelButtons) {
        const int type = button->buttonType;
        if (type != hovered) {
            button->SetLevelTexture(2 * type + 1);
        } else if (LevelLocked(type)) {
            button->SetLevelTexture(13);
            sLockedHovered = type;
        } else {
            button->SetLevelTexture(2 * type + 2);
        }
    }
    if (hovered >= 0 && sLockedHovered < 0) {
        if (sLeavesLevel != hovered) gStarLeaves.clear();
        sLeavesLevel = hovered;
        MakeStarLeaves(hovered);
    } else {
        gShowStarPanel = false;
        gStarLeaves.clear();
        sLeavesLevel = -1;
    }
}

void ClickLevelButtons(const BoundingBox& cursor) {
    if (!CursorClickTriggered()) {
        return;
    }
    for (auto& button : gLevelButtons) {
        if (!button->IsHovered(cursor)) {
            continue;
        }
        const int type = button->buttonType;
        if (!LevelLocked(type)) {
            // The ways to play it first; its Play then leads on as this click once did.
            gShowStarPanel = false;
            gStarLeaves.clear();
            sLeavesLevel = -1;
            ModePanelOpen(type + 1);
            return;
        }
    }
}

// The loading strip after its first frame. A skip press or a closed window ends it at once; the skip
// key is swallowed so the menu does not take it for a click.
void RunLoadingStrip() {
    SkipPress skip;
    skip.Reset();
    // Starts at 1 because Load has already drawn the first frame; an undisturbed run therefore
    // shows kLoadingFrames frames in total.
    for (int frame = 1; frame < kLoadingFrames; ++frame) {
        if (!ZKSysDoesWindowExist()) break;
        ZKInputUpdate();
        if (skip.Taken()) break;
        DrawLoadingFrame(10.0f, 2.5f, 0.5f);
    }
    // The menu starts from cleared key tables, as it did when the strip read no input.
    ZKInputReset();
    // Asked again after the loop, since the window may also close during the last frame. Only the
    // next state is set here; the rest of Load still runs and creates its objects.
    if (!ZKSysDoesWindowExist()) gNextState = STATE_QUIT;
}

// D and S ask first; what Yes will then do to every level's rating.
enum { STARS_QUESTION_NONE, STARS_QUESTION_ALL, STARS_QUESTION_CLEAR };
// Kept across frames: Update sets it from a key, and Draw clears it once the question is answered.
int sStarsQuestion = STARS_QUESTION_NONE;

void AskOnStarKeys() {
    if (gConfirmOpen || gOptionsOpen || sStarsQuestion != STARS_QUESTION_NONE || ModePanelIsOpen()) return;
    if (ZKInputCheckTriggered('D')) sStarsQuestion = STARS_QUESTION_ALL;
    if (ZKInputCheckTriggered('S')) sStarsQuestion = STARS_QUESTION_CLEAR;
}

// The question on the confirmation panel; unlike Exit's it leaves the music playing.
void DrawStarsQuestion() {
    if (sStarsQuestion == STARS_QUESTION_NONE) return;
    const bool all = sStarsQuestion == STARS_QUESTION_ALL;
    // This call both draws the panel and reports the click, which is why the answer is handled
    // during drawing.
    const int answer = ConfirmOverlayAsk(all ? "Open every level with three stars" : "Reset every level to no stars");
    if (answer == CONFIRM_YES) {
        // Saved when a level is next left, as before.
        for (int& stars : gLevelStars) stars = all ? 3 : 0;
        sStarsQuestion = STARS_QUESTION_NONE;
    } else if (answer == CONFIRM_NO || ZKInputCheckTriggered(ZK_VK_ESCAPE)) {
        // Escape counts as No: the question closes and the ratings stay as they were.
        sStarsQuestion = STARS_QUESTION_NONE;
    }
}

}  // namespace

int MainMenuLockNoteButton() { return sLockedHovered; }

bool MainMenuStarsQuestionOpen() {
    return sStarsQuestion != STARS_QUESTION_NONE;
}

void GameStateMainMenuLoad() {
    BackgroundCreate(gLoadingStrip, 100.0f, 30.0f, 250.0f, -220.0f, "loading.png", 10.0f);
    gLoadingGoblin = std::make_unique<Goblin>();
    // Mirrored left to right, so it walks towards the strip.
    BackgroundPlace(*gLoadingGoblin, -50.0f, 40.0f, 100.0f, -210.0f);
    gLoadingGoblin->SetMesh();

    DrawLoadingFrame(1.0f, 1.0f, 1.0f);
    LoadScores();
    RecordsLoad();
    RunLoadingStrip();

    BackgroundCreate(gMenuBackground, 400.0f, 300.0f, 0.0f, 0.0f, "MenuBG.png");
    BackgroundCreate(gStarPanel, 135.0f, 65.0f, -85.0f, -70.0f);
    gStarPanel->SetStarTexture(4);
    for (int i = 0; i < 3; ++i) {
        gCloudPositions[i] = kCloudStart[i];
        BackgroundCreate(gClouds[i], 100.0f, 50.0f, static_cast<float>(kCloudStart[i]), kCloudY[i]);
        gClouds[i]->SetCloudTexture(i + 1);
    }

    gMenuMusic = SoundCreate(gMenuSoundSystem, kMenuMusicFile);
    SoundPlay(gMenuSoundSystem, gMenuMusic, &gMenuChannel);
    gMenuChannel.setMode(audio::MODE_LOOP_NORMAL);
    gMenuChannel.setVolume(SoundMusicVolume());
}

void GameStateMainMenuInit() {
    gMenuMusicReleased = false;
    sStarsQuestion = STARS_QUESTION_NONE;
    sLockedHovered = sLeavesLevel = -1;
    ModePanelClose();
    LevelSelectModesInit();
    for (int type = 0; type < 6; ++type) {
        const ButtonPlace& p = kLevelButtonPlaces[type];
        gLevelButtons.emplace_back(ButtonsCreate(type, p.x, p.y, 30.0f, 30.0f));
    }
    for (int type = 0; type < 4; ++type) {
        const ButtonPlace& p = kMenuButtonPlaces[type];
        gMenuButtons.emplace_back(ButtonsCreate(type, p.x, p.y, 60.0f, 30.0f));
    }
}

void GameStateMainMenuUpdate() {
    MoveClouds();
    AskOnStarKeys();
    if (gConfirmOpen || gOptionsOpen || MainMenuStarsQuestionOpen()) {
        return;
    }
    if (ModePanelIsOpen()) {
        ModePanelUpdate();
        return;
    }
    const BoundingBox cursor = CursorBox();
    gLevelHovered = false;
    UpdateMenuButtons(cursor);
    SettingsMenuButtonUpdate(cursor);
    LevelSelectModesUpdate(cursor);
    UpdateLevelButtons(cursor);
    ClickLevelButtons(cursor);
}

void GameStateMainMenuDraw() {
    sMenuDrawer.Draw(gMenuBackground.get(), 1.0f, 1.0f);
    for (const auto& cloud : gClouds) {
        sMenuDrawer.Draw(cloud.get(), 1.0f, 1.0f);
    }
    for (const auto& button : gLevelButtons) {
        sMenuDrawer.Draw(button.get(), 1.0f, 1.0f);
    }
    for (const auto& button : gMenuButtons) {
        sMenuDrawer.Draw(button.get(), 1.0f, 1.0f);
    }
    SettingsMenuButtonDraw(sMenuDrawer);
    if (gShowStarPanel) {
        sMenuDrawer.Draw(gStarPanel.get(), 1.0f, 1.0f);
    }
    for (const auto& leaf : gStarLeaves) {
        sMenuDrawer.Draw(leaf.get(), 1.0f, 1.0f);
    }
    LockBadgesDraw(gLevelButtons);
    LevelSelectModesDraw(gLevelButtons);
    ModePanelDraw();
    if (!gConfirmOpen && !gOptionsOpen && !MainMenuStarsQuestionOpen() && !ModePanelIsOpen()) {
        for (const auto& button : gLevelButtons) {
            if (button->buttonType == sLockedHovered) LockBadgesDrawNote(*button);
        }
    }
    DrawStarsQuestion();
    if (gConfirmOpen) {
        ConfirmOverlayUpdate(2);
        // No brings the sound back; left as it was, cancelling the exit would silence the whole
        // game while the mute button still shows sound on.
        if (!gConfirmOpen && gNextState != STATE_QUIT) {
            gVolume = gMuted ? 0.0f : 1.0f;
            gMenuChannel.setVolume(SoundMusicVolume());
        }
    }
    if (gOptionsOpen) OptionsOverlayUpdate();
}

void GameStateMainMenuFree() {
    SoundReleaseOnce(&gMenuMusic, &gMenuMusicReleased);
}

void GameStateMainMenuUnload() {
    gLevelButtons.clear();
    gStarLeaves.clear();
    gMenuButtons.clear();
    LockBadgesFree();
    ModePanelFree();
    LevelSelectModesFree();
}
