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

// The colour program's vertex source: merged colour draws place their vertices with the very same.
const char* ZKGfxColourVertexSource();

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
    uint32_t layersKept;       // static layers drawn from last frame's copy
    uint32_t layersCopied;     // static layers drawn and copied for the next frame
    uint32_t layersMended;     // kept layers with the few triangles that changed drawn again over the copy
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
// State of a render mode's program, current or not; null for mode 0.
ZKGfxProgramState* ZKGfxProgramOf(int mode);

// Merging of consecutive triangle draws into one draw call. Off: every ZKGfxMeshDraw reaches
// the GL at once, exactly as the uniforms say.
extern bool gZKGfxBatching;

// Draws whatever merged draws are pending. Everything that changes or reads GL state calls it
// first; code outside the module that reads the frame (tests) calls it too.
void ZKGfxFlush();
// Ends the pending merged draws at a change of state: they reach the GL, or, while a kept layer is
// being drawn, wait in it with that state.
void ZKGfxFlushBatch();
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

// Everything a merged stream is drawn with, taken when it ends.
struct ZKGfxStreamHead {
    int mode = 0;  // ZK_RENDER_MODE_COLOR or ZK_RENDER_MODE_TEXTURE
    unsigned char blendOn = 0;
    int blendSrc = 0, blendDst = 0;
    int texture = 0;
    bool plain = false;
    bool unshifted = false;  // texture mode: drawn without the offset's addition (every offset 0)
    // The caller's projection and view, taken for every textured stream and for colour streams that
    // wait in a layer; a colour stream drawn at once uses what its program holds.
    bool hasMatrices = false;
    float proj[16] = {}, view[16] = {};
};
// Draws a merged stream with that state, leaving the GL's program, uniforms, binding and blending
// as they were.
void ZKGfxDrawStream(const ZKGfxStreamHead& head, const float* data, size_t vertexCount);
// Floats per vertex of a merged stream drawn with that head (positions first, x y z w).
size_t ZKGfxStreamStride(const ZKGfxStreamHead& head);

// Kept layers (ZKGfxStaticLayerBegin/End). While one is being drawn, ended streams wait in it; a
// spill draws them in order and gives up keeping this frame's layer.
bool ZKGfxLayerRecording();
void ZKGfxLayerKeep(const ZKGfxStreamHead& head, std::vector<float>&& data, size_t vertexCount);
void ZKGfxLayerSpill();
// Off: static layers are drawn like everything else (for measuring and comparing).
extern bool gZKGfxStaticLayers;
// Frame start (the clear) and anything drawn after it; a layer keeps only what follows a clear.
void ZKGfxLayerFrameStart();
void ZKGfxNoteDraw();
// The copy and its program go (the context is going away).
void ZKGfxLayerShutdown();
// A kept copy may show old texels: each GL texture name keeps the count of its last change of texels
// or filtering (ZKGfxTextureChanged), and a bump of the epoch says every texture may have changed.
extern uint64_t gZKGfxTextureEpoch;
void ZKGfxTextureChanged(unsigned int glName);
uint64_t ZKGfxTextureGeneration(unsigned int glName);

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
