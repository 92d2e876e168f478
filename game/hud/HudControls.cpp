// HudControls.cpp -- game speed, Start now, the right-button cancel and the pause on focus loss.
#include "HudControls.h"

#include "Buttons.h"
#include "Cursor.h"
#include "GameSpeed.h"
#include "Globals.h"
#include "LevelMode.h"
#include "SettingsFile.h"
#include "Sound.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKSystem.h"

namespace {

bool sWasActive = true;
bool sFocusPaused = false;
bool sSpeedButtonShown = true;

BoundingBox Box(float x, float y, float halfW, float halfH) {
    return BoundingBox{{x - halfW, y - halfH}, {x + halfW, y + halfH}};
}

bool Pressed(const BoundingBox& box) {
    return CursorClickTriggered() && BoxesOverlap(box, CursorBox());
}

bool KeyTriggered(unsigned char a, unsigned char b) {
    return ZKInputCheckTriggered(a) || ZKInputCheckTriggered(b);
}

}  // namespace

bool HudWavePanelShown() {
    if (!gCountdownActive || gLevelWon || gLevelLost || gLevelCleared || gWaveNumber >= LastWave(gPlayMode)) {
        return false;
    }
    const WaveContents next = WaveContentsOf(gCurrentLevel, gWaveNumber + 1);
    return next.regularCount + next.bossCount > 0;
}

BoundingBox HudSpeedButtonBox() {
    return Box(kSpeedButtonX, kSpeedButtonY, kSpeedButtonHalf, kSpeedButtonHalf);
}

BoundingBox HudStartNowBox() {
    return Box(kStartNowX, kStartNowY, kStartNowHalfW, kStartNowHalfH);
}

BoundingBox HudWavePanelBox() {
    return Box(kWavePanelX, kWavePanelY, kWavePanelHalfW, kWavePanelHalfH);
}

void HudControlsSetSpeedButtonShown(bool shown) { sSpeedButtonShown = shown; }

bool HudSpeedButtonShown() { return sSpeedButtonShown; }

void HudControlsStart() {
    sWasActive = gZKSysAppActive != 0;
}

bool HudControlsTakeFocusPause() {
    const bool paused = sFocusPaused;
    sFocusPaused = false;
    return paused;
}

void HudControlsUpdate() {
    const bool active = gZKSysAppActive != 0;
    const bool lostFocus = sWasActive && !active;
    sWasActive = active;
    const bool over = gLevelWon || gLevelLost;
    // A replay pauses where its recording did; the window it is shown in, and this player's setting,
    // play no part.
    sFocusPaused = ZKInputIsPlayback() ? ZKInputCheckCurr(kFocusPauseKey)
                                       : lostFocus && gSettings.pauseOnFocusLoss && !over && !gPaused;
    if (sFocusPaused) {
        // As Escape pauses: the help panel starts closed.
        gPaused = true;
        gHelpOpen = false;
        return;
    }

    // The help panel over the pause menu, as its Help button opens it.
    if (!over && ZKInputCheckTriggered(KeyActionCode(KEY_HELP))) {
        gPaused = true;
        gHelpOpen = true;
        return;
    }
    // Sound is the viewer's own business: a replay does not mute it.
    if (!ZKInputIsPlayback() && ZKInputCheckTriggered(KeyActionCode(KEY_MUTE))) {
        SoundToggleMute();
        SettingsChanged();
    }

    // Digit keys of the main row and of the keypad.
    if (KeyTriggered('1', ZK_VK_NUMPAD0 + 1)) GameSpeedSet(1);
    if (KeyTriggered('2', ZK_VK_NUMPAD0 + 2)) GameSpeedSet(2);
    if (KeyTriggered('3', ZK_VK_NUMPAD0 + 3)) GameSpeedSet(3);
    if (ZKInputCheckTriggered('F')) GameSpeedCycle();
    if (!over && sSpeedButtonShown && Pressed(HudSpeedButtonBox())) {
        GameSpeedCycle();
        ZKInputSwallow(ZK_VK_LBUTTON);
    }

    if (HudWavePanelShown()) {
        const bool button = Pressed(HudStartNowBox());
        if (button || ZKInputCheckTriggered('N')) WaveCountdownEndNow();
        if (button) ZKInputSwallow(ZK_VK_LBUTTON);
    }

    // A finished level no longer changes, a drag left under its panel included.
    if (!over && gSelectedTower >= 0 && ZKInputCheckTriggered(ZK_VK_RBUTTON)) {
        CancelDrag();
        ZKInputSwallow(ZK_VK_LBUTTON);
    }
}
