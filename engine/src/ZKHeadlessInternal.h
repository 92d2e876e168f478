// ZKHeadlessInternal.h -- the headless window and graphics mode: inert meshes and textures, no X, GL or audio.
#pragma once

#include "zorvik/ZKGraphics.h"

// Set by ZKSysSetHeadless before ZKSysInit; every GL entry point of the engine checks it first.
extern bool gZKHeadless;

// The headless halves of ZKGfxInit, ZKGfxMeshEnd/Free and the texture loads and unload: the same
// contracts and the same messages for files that cannot be read, with nothing sent to a GPU.
int ZKHeadlessGfxInit(int width, int height);
ZKGfxVertexList* ZKHeadlessMeshEnd();
void ZKHeadlessMeshFree(ZKGfxVertexList* pMesh);
ZKGfxTexture* ZKHeadlessTextureLoad(const char* fileName);
ZKGfxTexture* ZKHeadlessTextureLoadFromMemory(const void* pPixels, int width, int height);
void ZKHeadlessTextureUnload(ZKGfxTexture* pTexture);

// Size of a headless texture's image; false for null or a texture this mode did not make.
bool ZKHeadlessTextureSize(const ZKGfxTexture* pTexture, int* width, int* height);
// Headless textures alive (loaded, not yet unloaded).
unsigned int ZKHeadlessTextureCount();
