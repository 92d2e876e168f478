// UiTestSupport.h -- a scratch folder of stand-in images and scripted mouse frames for screen tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Crystal.h"
#include "GameObject.h"
#include "Globals.h"
#include "Healthbar.h"
#include "LevelState.h"
#include "Projectile.h"
#include "Tile.h"
#include "Tower.h"
#include "ZKInputInternal.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"

namespace uitest {

// A valid 1 by 1 RGBA PNG, written under every name a screen may load, so
// each loaded texture records which file was chosen.
inline const unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
    0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

inline const char* const kImageNames[] = {
    "btnResumeU.png", "btnResumeH.png", "btnRestartU.png", "btnRestartH.png", "btnExitU.png",
    "btnExitH.png", "btnHelpU.png", "btnHelpH.png", "btnCreditsU.png", "btnCreditsH.png",
    "btnMuteU.png", "btnMuteH.png", "btnUnmuteU.png", "btnUnmuteH.png", "btnOptionU.png",
    "btnOptionH.png", "button-pauseU.png", "button-pauseH.png", "btnQuitU.png", "btnQuitH.png",
    "btnYesU.png", "btnYesH.png", "btnNoU.png", "btnNoH.png", "btnBackU.png", "btnBackH.png",
    "btnContinueU.png", "btnContinueH.png", "btn1U.png", "btn1H.png", "btnLock.png",
    "LeafColoured.png", "LeafBG.png", "tutorial1.png", "tutorial2.png", "tutorial3.png",
    "t1help.png", "t2help.png", "1.png", "2.png", "3.png", "s.png", "wave1.png", "wave2.png",
    "wave3.png", "lvl1wave1.png", "lvl1wave2.png", "cloud1.png", "1star.png", "2star.png",
    "3star.png", "lvlStarBG.png", "BG.png", "BG3.png", "BG4.png", "BG5.png", "BG6.png",
    "pauseM.png", "cfmBG.png", "optionBG.png", "WinScreen.png", "LoseScreen.png",
    "howtoplayPause.png", "cursor.png"};

// Makes a fresh working folder with Resources/ and enters it; leaves and
// removes it on destruction. The build tree's own progress file is never touched.
class ScratchFolder {
public:
    explicit ScratchFolder(bool withImages) {
        saved_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/ui-test-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        dir_ = tmpl;
        std::filesystem::create_directory(dir_ / "Resources");
        if (withImages) {
            for (const char* name : kImageNames) {
                std::ofstream out(dir_ / "Resources" / name, std::ios::binary);
                out.write(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng);
            }
        }
        std::filesystem::current_path(dir_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(dir_);
    }
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path saved_, dir_;
};

// The file an object's image came from ("" when it has none).
inline std::string ImageOf(const GameObject* object) {
    if (object == nullptr || object->texture == nullptr) return "";
    std::string name = object->texture->fileName;
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The cursor at world point (x, y) and the left button down or up, for the next input update;
// windowed at 800 by 600, client pixels are design pixels.
inline void SetMouse(float x, float y, bool leftDown) {
    ZKInputTestSetCursor(static_cast<int>(x + 400.0f), static_cast<int>(300.0f - y));
    ZKInputTestSetKey(ZK_VK_LBUTTON, leftDown);
}

// One input frame with the mouse as SetMouse places it.
inline void InputFrame(float x, float y, bool leftDown) {
    SetMouse(x, y, leftDown);
    ZKInputUpdate();
}

// Every value of the level's rules as at program start, and no board, monster, tower, bar or crystal.
inline void ResetLevelRules() {
    VisitLevelGlobals([](auto& value, const auto& initial, unsigned) { value = initial; });
    gWaveSpawner.monsters.clear();
    gTowers.clear();
    gHealthbars.clear();
    gCrystal.reset();
    gTiles.clear();
}

// The globals a level attempt starts from in a fresh run of the game: the rules as at start, nothing
// open, sound on, the play state current, no key or button held.
inline void ResetLevelGlobals(float deltaTime) {
    ResetLevelRules();
    gConfirmOpen = gOptionsOpen = gHelpOpen = false;
    gMuted = false;
    gVolume = 1.0f;
    gCurrentState = gNextState = STATE_LEVEL;
    gDeltaTime = deltaTime;
    ZKInputTestClear();
}

}  // namespace uitest
