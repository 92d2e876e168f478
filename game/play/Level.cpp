// Level.cpp -- the play state: board, waves, monsters, crystal and towers of one level.
#include "Level.h"

#include "ArcherTower_Tier1.h"
#include "Crystal.h"
#include "Cursor.h"
#include "Globals.h"
#include "Healthbar.h"
#include "Monster.h"
#include "OutOfReach.h"
#include "Overlays.h"
#include "Projectile.h"
#include "Scores.h"
#include "ShotStreaks.h"
#include "Sound.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"

BoundingBox gPlayCursorBox{};
ObjectDrawer gLevelDrawer;

std::unique_ptr<Background> gLevelBackground;
std::unique_ptr<Background> gCountdownBanner;
std::unique_ptr<Background> gWaveBanner;
std::unique_ptr<Background> gTutorialPage;
std::unique_ptr<Background> gHelpNote1;
std::unique_ptr<Background> gHelpNote2;
std::unique_ptr<Buttons> gPauseButton;

namespace {

bool IsLevelOne() { return gCurrentLevel == 1; }

void Draw(const GameObject* object) { gLevelDrawer.Draw(object, 1.0f, 1.0f); }

// Board shape each monster searches with; level 2's king walks the smaller board.
int SearchShape(const Monster& monster) {
    if (gCurrentLevel == 2 && monster.role != 1) {
        return 3;
    }
    return BoardShapeForLevel(gCurrentLevel);
}

void LoadLevelBackground(Background& bg) {
    switch (gCurrentLevel) {
    case 3: bg.LoadBG3(); break;
    case 4: bg.LoadBG4(); break;
    case 5: bg.LoadBG5(); break;
    case 6: bg.LoadBG6(); break;
    default: bg.LoadBG(); break;
    }
}

void CreateLevelSounds() {
    gLevelAmbienceSound = SoundCreate(gLevelSoundSystem, SoundLevelAmbienceFile(gCurrentLevel));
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

void DrawWaveBanner() {
    if (!gWaveBanner) return;
    int image = 0;
    switch (gWaveNumber) {
    case 1: image = IsLevelOne() ? 4 : 1; break;
    case 2: image = IsLevelOne() ? 5 : 2; break;
    case 3: image = IsLevelOne() ? 0 : 3; break;
    default: break;
    }
    if (image == 0) return;
    gWaveBanner->SetWaveTexture(image);
    Draw(gWaveBanner.get());
}

void DrawCountdownAndTutorial() {
    // Level 1's second countdown leads into the empty third wave: nothing to count down to.
    if (gCountdownBanner && gCountdownActive && !gLevelCleared &&
        (!IsLevelOne() || gWaveNumber != 2)) {
        gCountdownBanner->SetCountdownTexture();
        Draw(gCountdownBanner.get());
    }
    if (!IsLevelOne() || gCountdownActive) return;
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
    gWaveNumber = 0;
    gCountdownTimer = 0.0f;
    gCountdownActive = false;
    gLevelCleared = false;
    gLevelAmbienceReleased = false;
    gFinalWaveMusicReleased = false;
    ResetBuildInput();
    // Leftovers of a level left mid-wave must not walk onto this board.
    gWaveSpawner.Reset();
    BuildBoard(BoardShapeForLevel(gCurrentLevel));
}

void GameStateLevelInit() {
    gPlayCursorBox = CursorBox();

    BackgroundCreate(gCountdownBanner, 100.0f, 150.0f, 0.0f, 0.0f);
    gPauseButton = ButtonsCreate(0, 330.0f, 250.0f, 30.0f, 30.0f);
    gPauseButton->SetWideBox();
    BackgroundCreate(gWaveBanner, 100.0f, 30.0f, -250.0f, 250.0f);
    BackgroundCreate(gTutorialPage, 140.0f, 40.0f, -270.0f, -190.0f);
    BackgroundCreate(gHelpNote1, 140.0f, 40.0f, -270.0f, 170.0f)->SetTutorialTexture(4);
    BackgroundCreate(gHelpNote2, 140.0f, 40.0f, -270.0f, 70.0f)->SetTutorialTexture(5);

    CreateLevelSounds();
    CreateCrystal();

    LoadLevelBackground(*BackgroundCreate(gLevelBackground, 400.0f, 300.0f, 0.0f, 0.0f));

    PlaceRandomTowers(2);
    CreateHealthbars(gCrystal ? gCrystal->health : 100);
    gCountdownActive = true;
    OutOfReachReset();
}

void GameStateLevelUpdate() {
    WaveCountdownDigitUpdate();
    if (gLevelSoundSystem != nullptr) gLevelSoundSystem->update();
    // A finished level no longer changes; Draw keeps showing it under its panel.
    if (gLevelLost || gLevelWon) return;

    for (auto& tile : gTiles) tile->tint.a = 0.7f;

    WaveStepHooks hooks;
    hooks.onWaveStart = [] { PlaceRandomTowers(1); };
    hooks.onFinalWave = LastWaveSound;
    WaveStep(hooks);

    if (!gTowers.empty()) UpdateBuildInput();

    for (size_t i = 0; i < gWaveSpawner.monsters.size(); ++i) {
        Monster& monster = *gWaveSpawner.monsters[i];
        monster.Update(gTiles, SearchShape(monster));
    }

    if (gCrystal) gCrystal->Update();

    for (size_t i = 0; i < gTowers.size(); ++i) {
        gTowers[i]->Update(gWaveSpawner.monsters, gArrowSound, gLevelSoundSystem, gCrystal.get());
    }

    WaveClearedUpdate();

    if (IsLevelOne()) {
        if (gLevelCleared) {
            gStarsEarned = 3;
            gLevelWon = true;
            RaiseLevelStars(1, 3);
        }
    } else if (gLevelCleared && gBossDefeated) {
        // The rating was fixed by the arrow that felled the boss.
        gLevelWon = true;
    }

    OutOfReachCount();
}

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
    gWaveNumber = 0;
    gTutorialStep1Done = false;
    gTutorialStep2Done = false;

    gWaveSpawner.monsters.clear();
    gHealthbars.clear();
    gTowers.clear();

    SoundReleaseOnce(&gFinalWaveMusic, &gFinalWaveMusicReleased);
    SoundReleaseOnce(&gLevelAmbienceSound, &gLevelAmbienceReleased);
    SoundRelease(&gWinMusic);
    SoundRelease(&gLoseMusic);
    SoundRelease(&gArrowSound);
}

void GameStateLevelUnload() {
    gTiles.clear();
    // Written on every way out of a level, won or not.
    SaveScores();
}
