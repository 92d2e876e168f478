// Level.cpp -- the level screen: the rules under their picture, banners, tutorial, pause button, music.
#include "Level.h"

#include "Crystal.h"
#include "Cursor.h"
#include "Globals.h"
#include "Healthbar.h"
#include "LevelMode.h"
#include "LevelRules.h"
#include "Levels.h"
#include "ModeResults.h"
#include "Monster.h"
#include "OutOfReach.h"
#include "Overlays.h"
#include "Projectile.h"
#include "Scores.h"
#include "ShotStreaks.h"
#include "Sound.h"
#include "Tile.h"
#include "TextLine.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveBanner.h"
#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"

ObjectDrawer gLevelDrawer;

std::unique_ptr<Background> gLevelBackground;
std::unique_ptr<Background> gCountdownBanner;
std::unique_ptr<Background> gWaveBanner;
std::unique_ptr<Background> gTutorialPage;
std::unique_ptr<Background> gHelpNote1;
std::unique_ptr<Background> gHelpNote2;
std::unique_ptr<Buttons> gPauseButton;

namespace {

// The first level teaches: its pages, its own banners and no countdown into its empty third wave.
bool IsTutorialLevel() { return LevelOf(gCurrentLevel).tutorial; }

void Draw(const GameObject* object) { gLevelDrawer.Draw(object, 1.0f, 1.0f); }

void CreateLevelSounds() {
    gLevelAmbienceSound = SoundCreate(gLevelSoundSystem, LevelOf(gCurrentLevel).ambience);
    gArrowSound = SoundCreate(gLevelSoundSystem, kArrowSoundFile);
    gFinalWaveMusic = SoundCreate(gLevelSoundSystem, kFinalWaveMusicFile);
    gWinMusic = SoundCreate(gLevelSoundSystem, kWinMusicFile);
    gLoseMusic = SoundCreate(gLevelSoundSystem, kLoseMusicFile);
    SoundPlay(gLevelSoundSystem, gLevelAmbienceSound, &gLevelAmbienceChannel);
    gLevelAmbienceChannel.setMode(audio::MODE_LOOP_NORMAL);
    gArrowChannel.setVolume(SoundEffectsVolume());
    gLevelAmbienceChannel.setVolume(SoundMusicVolume());
    gFinalWaveChannel.setVolume(SoundMusicVolume());
    gLoseChannel.setVolume(SoundMusicVolume());
    gWinChannel.setVolume(SoundMusicVolume());
}

// The third wave silences the ambience and brings in its own track.
void LastWaveSound() {
    SoundReleaseOnce(&gLevelAmbienceSound, &gLevelAmbienceReleased);
    SoundPlayIfEnded(gLevelSoundSystem, gFinalWaveMusic, &gFinalWaveChannel);
    gFinalWaveChannel.setVolume(SoundMusicVolume());
}

void EndOfLevelSound(audio::Sound* music, audio::Channel* channel) {
    SoundReleaseOnce(&gFinalWaveMusic, &gFinalWaveMusicReleased);
    SoundReleaseOnce(&gLevelAmbienceSound, &gLevelAmbienceReleased);
    SoundPlayIfEnded(gLevelSoundSystem, music, channel);
    channel->setVolume(SoundMusicVolume());
}

void DrawPauseButton() {
    if (!gPauseButton) return;
    const bool hovered = gPauseButton->IsHovered(gPlayCursorBox);
    gPauseButton->SetMenuTexture(hovered ? 18 : 17);
    Draw(gPauseButton.get());
    LevelPauseButtonPress(hovered);
}

// A label in the drawn banners' cream with their dark rim, fitted inside the ribbon's box.
void DrawRibbonLabel(const std::string& label, float x, float baseline) {
    constexpr TextColour kCream{1.0f, 0.949f, 0.8f};
    constexpr TextColour kInk{0.169f, 0.102f, 0.063f};
    constexpr float kBoxWidth = 118.0f;
    float height = 22.0f;
    const float width = TextLineWidth(label.c_str(), height);
    if (width > kBoxWidth) height *= kBoxWidth / width;
    const float rim = 1.6f;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx != 0 || dy != 0) {
                TextLineDraw(label.c_str(), x + rim * dx, baseline + rim * dy, height, kInk, false);
            }
        }
    }
    TextLineDraw(label.c_str(), x, baseline, height, kCream, false);
}

// The wave banner's place (its half sizes are 100 by 30); the ribbon's text sits 6 units below it.
constexpr float kWaveBannerX = -250.0f, kWaveBannerY = 250.0f;

void DrawWaveBanner() {
    if (!gWaveBanner) return;
    const WaveBanner banner = WaveBannerOf(gCurrentLevel, gWaveNumber, gPlayMode);
    if (banner.image == 0) return;
    gWaveBanner->SetWaveTexture(banner.image);
    Draw(gWaveBanner.get());
    if (!banner.label.empty()) {
        DrawRibbonLabel(banner.label, kWaveBannerX, kWaveBannerY - 6.0f);
    }
}

void DrawCountdownAndTutorial() {
    const bool plain = gPlayMode.kind == MODE_PLAIN;
    // The plain first level shows no countdown into its empty third wave; a mode none into any.
    const bool counted = plain ? !IsTutorialLevel() || gWaveNumber != 2
                               : WaveBringsMonsters(gCurrentLevel, gWaveNumber + 1, gPlayMode);
    if (gCountdownBanner && gCountdownActive && !gLevelCleared && counted) {
        gCountdownBanner->SetCountdownTexture();
        Draw(gCountdownBanner.get());
    }
    // The lessons are the plain level's: a mode is played by someone who has had them.
    if (!plain || !IsTutorialLevel() || gCountdownActive) return;
    if (gTutorialPage) {
        gTutorialPage->SetTutorialTexture(!gTutorialStep1Done ? 1 : (!gTutorialStep2Done ? 2 : 3));
        Draw(gTutorialPage.get());
    }
    if (gHelpNote1) {
        gHelpNote1->SetTutorialTexture(4);
        Draw(gHelpNote1.get());
    }
    if (gHelpNote2 && gTutorialStep2Done) {
        gHelpNote2->SetTutorialTexture(5);
        Draw(gHelpNote2.get());
    }
}

}  // namespace

void GameStateLevelLoad() {
    gLevelAmbienceReleased = false;
    gFinalWaveMusicReleased = false;
    LevelRulesLoad();
    ModeResultsStart();
}

void GameStateLevelInit() {
    BackgroundCreate(gCountdownBanner, 100.0f, 150.0f, 0.0f, 0.0f);
    gPauseButton = ButtonsCreate(0, 330.0f, 250.0f, 30.0f, 30.0f);
    gPauseButton->SetWideBox();
    BackgroundCreate(gWaveBanner, 100.0f, 30.0f, kWaveBannerX, kWaveBannerY);
    BackgroundCreate(gTutorialPage, 140.0f, 40.0f, -270.0f, -190.0f);
    BackgroundCreate(gHelpNote1, 140.0f, 40.0f, -270.0f, 170.0f)->SetTutorialTexture(4);
    BackgroundCreate(gHelpNote2, 140.0f, 40.0f, -270.0f, 70.0f)->SetTutorialTexture(5);
    BackgroundCreate(gLevelBackground, 400.0f, 300.0f, 0.0f, 0.0f, LevelOf(gCurrentLevel).background);

    CreateLevelSounds();
    LevelRulesInit();
    OutOfReachReset();
}

void GameStateLevelUpdate() {
    if (gLevelSoundSystem != nullptr) gLevelSoundSystem->update();
    if (LevelRulesStep(LastWaveSound)) OutOfReachCount();
    ModeResultsStep();
}

// What Draw changes beyond the picture: the generator (every arrow's spark tints, then the crystal's),
// gPaused (the pause button's click), and over a finished level the win or lose panel's buttons
// (gNextState, gCurrentLevel) and its music. A frame that is not shown makes the first two through
// GameStateLevelDrawRolls and LevelPauseButtonPress; it never reaches a finished level. The drawer's
// animation cell and the images chosen are the picture's own.
void GameStateLevelDraw() {
    // The picture and the board rarely change from one frame to the next.
    ZKGfxStaticLayerBegin();
    Draw(gLevelBackground.get());
    for (auto& tile : gTiles) {
        if (tile->mesh != nullptr) Draw(tile.get());
    }
    ZKGfxStaticLayerEnd();
    for (auto& monster : gWaveSpawner.monsters) {
        if (monster->mesh != nullptr) gLevelDrawer.Draw(monster.get(), monster->cellsX, monster->cellsY);
    }
    for (auto& tower : gTowers) {
        if (tower->mesh == nullptr) continue;
        Draw(tower.get());
        for (auto& arrow : tower->projectiles) arrow->DrawSparks();
        for (auto& arrow : tower->projectiles) Draw(arrow.get());
    }
    DrawShotStreaks();
    if (gCrystal && gCrystal->mesh != nullptr) {
        Draw(gCrystal.get());
        gCrystal->DrawSparks();
    }
    for (auto& bar : gHealthbars) Draw(bar.get());

    if (!gPaused) DrawPauseButton();
    DrawWaveBanner();

    if (gLevelLost && !gLevelCleared) {
        EndOfLevelSound(gLoseMusic, &gLoseChannel);
        LoseOverlayUpdate();
    }
    if (gLevelWon) {
        EndOfLevelSound(gWinMusic, &gWinChannel);
        if (gStarsEarned >= 1 && gStarsEarned <= 3) WinOverlayUpdate(gStarsEarned);
    }

    DrawCountdownAndTutorial();
    OutOfReachDraw();
}

void LevelPauseButtonPress(bool hovered) {
    if (hovered && CursorClickTriggered() && !gLevelWon && !gLevelLost) gPaused = true;
}

void GameStateLevelDrawRolls() {
    for (auto& tower : gTowers) {
        if (tower->mesh == nullptr) continue;
        for (auto& arrow : tower->projectiles) arrow->RollSparks();
    }
    if (gCrystal && gCrystal->mesh != nullptr) gCrystal->RollSparks();
}

void GameStateLevelFree() {
    LevelRulesFree();
    SoundReleaseOnce(&gFinalWaveMusic, &gFinalWaveMusicReleased);
    SoundReleaseOnce(&gLevelAmbienceSound, &gLevelAmbienceReleased);
    SoundRelease(&gWinMusic);
    SoundRelease(&gLoseMusic);
    SoundRelease(&gArrowSound);
}

void GameStateLevelUnload() {
    LevelRulesUnload();
    ModeResultsLeave();
    // Written on every way out of a plain level, won or not; a mode's results go to its records.
    if (gPlayMode.kind == MODE_PLAIN) SaveScores();
}

void GameStateLevelEscape() {
    if (gPaused || !(gLevelWon || gLevelLost)) {
        gPaused = !gPaused;
        gHelpOpen = false;
    }
}

void LevelScreenRelease() {
    LevelRulesRelease();
    gLevelBackground.reset();
    gCountdownBanner.reset();
    gWaveBanner.reset();
    gTutorialPage.reset();
    gHelpNote1.reset();
    gHelpNote2.reset();
    gPauseButton.reset();
}
