// SplashScreen.h -- the two logos faded in and out at start-up.
#pragma once

struct ZKGfxVertexList;
struct ZKGfxTexture;

extern ZKGfxVertexList* gFirstLogoMesh;
extern ZKGfxVertexList* gSecondLogoMesh;
extern ZKGfxTexture* gFirstLogoTexture;
extern ZKGfxTexture* gSecondLogoTexture;
extern float gSplashTime;       // seconds since the splash began
extern float gFirstLogoFade;    // brightness 0..1
extern float gSecondLogoFade;
extern bool gSecondLogoShown;   // from then on only the second logo is drawn

void GameStateSplashScreenLoad();
void GameStateSplashScreenInit();
void GameStateSplashScreenUpdate();
void GameStateSplashScreenDraw();
void GameStateSplashScreenUnload();
