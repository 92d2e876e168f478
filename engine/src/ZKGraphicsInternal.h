// ZKGraphicsInternal.h -- seams of the graphics module for the engine's own files and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zorvik/ZKGraphics.h"

// Largest image side and pixel count the decoders accept; anything above is refused before
// any allocation (a PNG header can claim 100000 x 100000).
constexpr int ZK_GFX_MAX_IMAGE_SIDE = 16384;
constexpr size_t ZK_GFX_MAX_IMAGE_PIXELS = size_t(64) * 1024 * 1024;

// Decodes a PNG held in memory into 8-bit RGBA, top row first, 4 * w bytes per row. On any
// failure (not a PNG, truncated, corrupt, absurd size) returns false, leaves rgba empty and w,
// h at 0, and prints one line naming nameForMessages (may be null: then nothing is printed).
bool ZKGfxDecodePng(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba,
                    int& w, int& h, const char* nameForMessages);

// The same for a file; a missing or unreadable file fails with one line naming it.
bool ZKGfxDecodePngFile(const char* fileName, std::vector<unsigned char>& rgba, int& w, int& h);

// ZKGfxInit on a given SDL_Window* (passed as void*), for tests that open their own window.
int ZKGfxInitOnWindow(void* sdlWindow, int width, int height);

// Render mode and programs (index = render mode; entry 0 stays 0).
extern int gZKRenderMode;
extern unsigned int gZKShaderPrograms[3];

// Location of a uniform / attribute in the current mode's program; -1 in mode 0.
int ZKGfxCurrentUniformLocation(const char* name);
int ZKGfxCurrentAttribLocation(const char* name);

// Uploads the view matrix (camera, scale factors times scaleFactor) to the current program.
void ZKGfxUploadView(float scaleFactor);

// Prints every pending GL error with the call site; if any, waits for a key and exits with 1.
void ZKGfxCheckGLError(int line, const char* func, const char* file);
#define ZK_CHECK_GL_ERROR() ZKGfxCheckGLError(__LINE__, __func__, __FILE__)

// Prints the HALT block with "Mesg: <mesg>", waits for a key, exits with 1.
[[noreturn]] void ZKGfxHalt(int line, const char* func, const char* file, const char* mesg);

// Counters the tests and benchmarks read to see what calls did to the GL.
struct ZKGfxCounters {
    uint32_t programSwitches;  // glUseProgram calls from render-mode changes
    uint32_t matrixUploads;    // projection + view uploads of a render-mode change
    uint32_t meshDraws;        // ZKGfxMeshDraw calls that reached drawing (merged or not)
    uint32_t drawCalls;        // glDrawArrays issued for meshes (merged or not)
    uint32_t pngDecodes;       // image files read and decoded by ZKGfxTextureLoad
    uint32_t textureReuses;    // loads served by a texture already on the GPU
    uint32_t unblendedDraws;   // merged alpha-blended draws of opaque images drawn without blending
};
extern ZKGfxCounters gZKGfxCounters;

// What one program's uniforms hold on the GL (programs start all zero after linking), with
// their locations looked up once. The setters skip uploads of values already there.
struct ZKGfxProgramState {
    int worldLoc, tintLoc, blendLoc, transparencyLoc, offsetLoc, samplerLoc;
    int positionAttrib, colorAttrib, coordAttrib;
    float world[16];  // column-major, as uploaded
    float tint[4];
    float blend[4];
    float transparency;
    float offset[2];
    int sampler;
};
// State of the current render mode's program; null in mode 0.
ZKGfxProgramState* ZKGfxCurrentProgram();

// Merging of consecutive triangle draws into one draw call. Off: every ZKGfxMeshDraw reaches
// the GL at once, exactly as the uniforms say.
extern bool gZKGfxBatching;

// Draws whatever merged draws are pending. Everything that changes or reads GL state calls it
// first; code outside the module that reads the frame (tests) calls it too.
void ZKGfxFlush();
bool ZKGfxBatchPending();
// True when the pending draws use the texture program (the binding and colour uniforms matter).
bool ZKGfxBatchPendingTextured();

// Merges one triangle mesh into the pending draws if it can; false: the caller draws it.
bool ZKGfxBatchMeshDraw(const ZKGfxVertexList* pMesh);
// The CPU copy of a mesh's vertices that merging needs, kept from ZKGfxMeshEnd to ZKGfxMeshFree.
void ZKGfxBatchRememberMesh(const ZKGfxVertexList* pMesh, std::vector<float> positions,
                            std::vector<float> colors, std::vector<float> coords);
void ZKGfxBatchForgetMesh(const ZKGfxVertexList* pMesh);
// Draws what is pending and forgets the mesh copies (the context is going away).
void ZKGfxBatchShutdown();

// True when the GL texture of that name was uploaded by the engine with every texel's alpha 255.
bool ZKGfxTextureIsOpaque(unsigned int glName);

// Releases every cached texture kept for reuse; called before the context goes away.
void ZKGfxTextureCacheClear();
// Counts a frame; released textures no load asked for again within a while are deleted.
void ZKGfxTextureCacheFrameEnd();
// Cached textures: how many are alive for callers and how many are kept after release.
void ZKGfxTextureCacheStats(unsigned int& live, unsigned int& kept, size_t& keptBytes);

// The pending vertex list.
unsigned int ZKGfxPendingVertexCount();
const ZKGfxVertex* ZKGfxPendingVertices();
