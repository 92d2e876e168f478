// Display.cpp -- fullscreen or a window, the screen used and the picture's shape, as the player chose.
#include "Display.h"

#include "SettingsFile.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKSystem.h"

namespace {

// What the game is showing now; starts from the saved choice or the command line.
bool sFullscreen = true;

void ChooseScreen() {
    const int count = ZKSysGetDisplayCount();
    // Setting 0 and any index without a screen become -1: with two screens, 1 stays 1 and 2 gives
    // -1.
    ZKSysSetDisplay(gSettings.monitor > 0 && gSettings.monitor < count ? gSettings.monitor : -1);
}

void ApplyMode() {
    // The screen is chosen first because the mode set below opens on it.
    ChooseScreen();
    ZKSysSetKeepAspect(gSettings.keepAspect);
    if (sFullscreen) {
        ZKToogleFullScreen(true);
    } else {
        ZKSysSetWindowed(gSettings.windowWidth, gSettings.windowHeight);
    }
}

}  // namespace

void DisplayStart(bool window, bool fullscreen) {
    sFullscreen = gSettings.fullscreen;
    if (window) sFullscreen = false;
    // Checked last, so fullscreen wins when both are asked for. gSettings is left alone, so a
    // choice made for this run is not saved here.
    if (fullscreen) sFullscreen = true;
    ApplyMode();
}

void DisplayCheckKeys() {
    const bool f11 = ZKInputCheckTriggered(static_cast<unsigned char>(ZK_VK_F1 + 10));
    const bool altEnter = ZKInputCheckCurr(ZK_VK_MENU) && ZKInputCheckTriggered(ZK_VK_RETURN);
    if (f11 || altEnter) DisplayToggle();
}

void DisplayToggle() {
    // Must come before the flip: DisplayRememberWindow returns at once when sFullscreen is set,
    // and the window's size would be lost.
    if (!sFullscreen) DisplayRememberWindow();
    sFullscreen = !sFullscreen;
    gSettings.fullscreen = sFullscreen;
    ApplyMode();
    SettingsChanged();
}

void DisplayApplyPicture() { ZKSysSetKeepAspect(gSettings.keepAspect); }

void DisplayApplyScreen() {
    ChooseScreen();
    if (sFullscreen) ZKToogleFullScreen(true);
}

bool DisplayIsFullscreen() { return sFullscreen; }

void DisplayRememberWindow() {
    if (sFullscreen || !ZKSysIsWindowed()) return;
    int w = 0, h = 0;
    ZKSysGetWindowSize(&w, &h);
    // Sizes below 160 x 120 are not kept, and an unchanged size causes no SettingsChanged.
    if (w < 160 || h < 120 || (w == gSettings.windowWidth && h == gSettings.windowHeight)) return;
    gSettings.windowWidth = w;
    gSettings.windowHeight = h;
    SettingsChanged();
}
