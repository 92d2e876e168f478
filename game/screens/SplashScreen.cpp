// SplashScreen.cpp -- the two logos faded in and out at start-up, skippable.
#include "SplashScreen.h"

#include "GameObject.h"
#include "Globals.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMtx33.h"

// Runs a start-up sequence from one clock: the first logo fades in and out, then the second, then
// the main menu is requested. Load must come before Draw, since it builds the meshes and textures
// that Draw uses; Update moves the clock, the fades and the switch to the second logo, and Draw
// just reads them. Unload releases what Load made and clears the pointers.
ZKGfxVertexList* gFirstLogoMesh = nullptr;
ZKGfxVertexList* gSecondLogoMesh = nullptr;
ZKGfxTexture* gFirstLogoTexture = nullptr;
ZKGfxTexture* gSecondLogoTexture = nullptr;
float gSplashTime = 0.0f;
float gFirstLogoFade = 0.0f;
float gSecondLogoFade = 0.0f;
bool gSecondLogoShown = false;

namespace {

// The logo quad spans -0.5..0.5, so a scale of 800 by 600 fills the window.
ZKGfxVertexList* BuildLogoMesh(const char* what, int line) {
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    // Two triangles share the diagonal from bottom right to top left. The v coordinate is 1 at the
    // bottom and 0 at the top, which keeps the image upright with y pointing up.
    ZKGfxTriAdd(-0.5f, -0.5f, kWhite, 0.0f, 1.0f,
                0.5f, -0.5f, kWhite, 1.0f, 1.0f,
                -0.5f, 0.5f, kWhite, 0.0f, 0.0f);
    ZKGfxTriAdd(0.5f, -0.5f, kWhite, 1.0f, 1.0f,
                0.5f, 0.5f, kWhite, 1.0f, 0.0f,
                -0.5f, 0.5f, kWhite, 0.0f, 0.0f);
    ZKGfxVertexList* mesh = ZKGfxMeshEnd();
    if (mesh == nullptr) {
        GameObjectMeshFailed(line, "GameStateSplashScreenLoad", "SplashScreen", what);
    }
    return mesh;
}

void DrawLogo(ZKGfxVertexList* mesh, ZKGfxTexture* texture, float fade) {
    ZKGfxTextureSet(texture, 0.0f, 0.0f);
    // The fade goes into all four channels, so 0.5 halves colour and alpha alike.
    ZKGfxSetTintColor(fade, fade, fade, fade);
    ZKMtx33 transform;
    ZKMtx33Scale(&transform, 800.0f, 600.0f);
    ZKMtx33TransApply(&transform, &transform, 0.0f, 0.0f);
    ZKGfxSetTransform(&transform);
    ZKGfxMeshDraw(mesh, ZK_MESH_DRAW_TRIANGLES);
}

}  // namespace

void GameStateSplashScreenLoad() {
    gFirstLogoMesh = BuildLogoMesh("MarrowlynLogo", 63);
    gFirstLogoTexture = ZKGfxTextureLoad("Resources/Marrowlyn_Logo_CMYK-RED.png");
    // Opaque black behind the fading logos.
    ZKGfxSetBackgroundColor(0.0f, 0.0f, 0.0f);
    gSecondLogoMesh = BuildLogoMesh("CrowfenLogo", 82);
    gSecondLogoTexture = ZKGfxTextureLoad("Resources/CrowfenLogo.png");
}

void GameStateSplashScreenInit() {
    ZKGfxSetCamPosition(0.0f, 0.0f);
}

void GameStateSplashScreenUpdate() {
    gSplashTime += gDeltaTime;
    // The step is per frame, not per second: about 50 updates take the fade from 0 to 1, so the
    // one-second window holds a full fade at 50 or more frames a second.
    if (gSplashTime > 0.5f && gSplashTime < 1.5f && gFirstLogoFade < 1.0f) {
        gFirstLogoFade += 0.02f;
    }
    if (gSplashTime > 3.0f && gSplashTime < 4.0f && gFirstLogoFade > 0.0f) {
        gFirstLogoFade -= 0.02f;
    }
    if (gSplashTime > 4.5f && gSplashTime < 5.5f && gSecondLogoFade < 1.0f) {
        gSecondLogoFade += 0.02f;
        // Set half a second after the first logo's fade-out window closes, so Draw changes logo
        // while the screen is dark.
        gSecondLogoShown = true;
    }
    if (gSplashTime > 7.0f && gSplashTime < 8.0f && gSecondLogoFade > 0.0f) {
        gSecondLogoFade -= 0.02f;
    }
    if (gSplashTime > 8.0f || ZKInputCheckCurr(ZK_VK_LBUTTON) || ZKInputCheckCurr(ZK_VK_SPACE)) {
        gNextState = STATE_MAIN_MENU;
    }
}

void GameStateSplashScreenDraw() {
    // No blend mode: the splash is drawn before anything turns blending on, so each logo is its
    // image times its fade over black.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
    if (!gSecondLogoShown) {
        DrawLogo(gFirstLogoMesh, gFirstLogoTexture, gFirstLogoFade);
    } else {
        DrawLogo(gSecondLogoMesh, gSecondLogoTexture, gSecondLogoFade);
    }
}

void GameStateSplashScreenUnload() {
    ZKGfxMeshFree(gFirstLogoMesh);
    gFirstLogoMesh = nullptr;
    ZKGfxMeshFree(gSecondLogoMesh);
    gSecondLogoMesh = nullptr;
    ZKGfxTextureUnload(gFirstLogoTexture);
    gFirstLogoTexture = nullptr;
    ZKGfxTextureUnload(gSecondLogoTexture);
    gSecondLogoTexture = nullptr;
}
