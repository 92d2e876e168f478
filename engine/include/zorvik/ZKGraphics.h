// ZKGraphics.h -- the engine's drawing: GL context, shaders and render state, meshes, textures, text, camera.
#pragma once

#include <cstdint>

#include "zorvik/ZKMtx33.h"

// ---------------------------------------------------------------------------------------------
// Constants
// ---------------------------------------------------------------------------------------------

// Render modes: which shader program draws (ZKGfxSetRenderMode).
constexpr int ZK_RENDER_MODE_NONE = 0;     // program 0: nothing can be drawn
constexpr int ZK_RENDER_MODE_COLOR = 1;    // per-vertex colour, no texture
constexpr int ZK_RENDER_MODE_TEXTURE = 2;  // texture colour, vertex colours ignored

// Blend modes (ZKGfxSetBlendMode).
constexpr int ZK_BLEND_MODE_NONE = 0;   // blending off
constexpr int ZK_BLEND_MODE_ALPHA = 1;  // src alpha, one minus src alpha
constexpr int ZK_BLEND_MODE_ADD = 2;    // src alpha, one (additive)

// Primitive of ZKGfxMeshDraw.
constexpr unsigned int ZK_MESH_DRAW_POINTS = 0;
constexpr unsigned int ZK_MESH_DRAW_LINES = 1;
constexpr unsigned int ZK_MESH_DRAW_LINE_STRIP = 2;
constexpr unsigned int ZK_MESH_DRAW_TRIANGLES = 3;

// Filtering of ZKGfxSetTextureMode; new textures are nearest.
constexpr unsigned int ZK_TEXTURE_MODE_NEAREST = 0;
constexpr unsigned int ZK_TEXTURE_MODE_LINEAR = 1;

// Capacity of the one pending vertex list (8192 triangles).
constexpr unsigned int ZK_GFX_MAX_PENDING_VERTICES = 24576;

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

// One pending vertex. color is packed 0xAARRGGBB; v = 0 is the image's top row.
struct ZKGfxVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// A finished mesh: buffers[0] positions (3 floats), [1] colours (4 floats), [2] texture
// coordinates (2 floats). Owned by the caller from ZKGfxMeshEnd until ZKGfxMeshFree.
struct ZKGfxVertexList {
    unsigned int* buffers;
    uint32_t vertexCount;
};

// A loaded image. *pTextureId is the GL texture name; fileName is empty for a texture made
// from memory. Owned by the caller from a load until ZKGfxTextureUnload.
struct ZKGfxTexture {
    uint32_t* pTextureId;
    char fileName[256];
};

// A font: the first of 96 display lists, list (font + i) holding the glyph of code 32 + i.
typedef uint32_t ZKGfxFont;

// ---------------------------------------------------------------------------------------------
// Module globals (defined in ZKGraphics.cpp)
// ---------------------------------------------------------------------------------------------

extern int gZKWinWidth;       // window client size given to ZKGfxInit = visible world size
extern int gZKWinHeight;
extern float gZKCamPosX;      // camera centre in world units
extern float gZKCamPosY;
extern float gZKWinMinX;      // visible world rectangle around the camera
extern float gZKWinMaxX;
extern float gZKWinMinY;
extern float gZKWinMaxY;
extern float gZKWinScaleX;    // screen pixels per world unit: 1 windowed, screen / window
extern float gZKWinScaleY;    // in fullscreen (written by ZKToogleFullScreen)
extern bool gZKFullScreen;    // written by ZKToogleFullScreen
extern int gZKWinOffsetX;     // window pixels left of and below the picture: 0 unless the picture
extern int gZKWinOffsetY;     // keeps its shape with bars (written by the system module)
extern bool gZKGfxRenderOff;  // true while nothing can be seen (minimised): frames clear, draw and
                              // swap nothing, every other call behaves as usual

// ---------------------------------------------------------------------------------------------
// Context, frame and render state
// ---------------------------------------------------------------------------------------------

// Creates the GL context on the window of ZKSysGetWindowHandle() (made with SDL_WINDOW_OPENGL),
// starts GLEW, compiles both programs and leaves render mode 1 current with tint (1,1,1,1),
// transparency 1 and clear colour white. Returns 1, or 0 (one line on stdout, nothing left open)
// when there is no window or no context. GLEW or GL 2.0 missing: HALT, exit code 1.
int ZKGfxInit(int width, int height);

// Deletes programs and shaders, then the context. Safe to call when Init failed or twice.
void ZKGfxExit();

// Frame start: clears colour and depth, viewport (0, 0, width, height).
void ZKGfxStart();

// Frame end: GL error check, program 0 current (render mode 0, so the next mode change uploads
// the matrices again), check, glFinish, buffer swap. A pending GL error is fatal (exit code 1).
void ZKGfxEnd();

// A static layer: what is drawn between these two, straight after ZKGfxStart, is the frame's
// bottom layer. When every draw in it is the same as in the last frame's (same images, places,
// colours, view, clear colour and window), End draws last frame's copy of its pixels instead,
// exactly as they were; otherwise it draws them and keeps a copy. Draws in it look and order as
// anywhere else; one that cannot be kept (lines, text, an unmerged draw) just ends the keeping
// for that frame. Without a window, while nothing is drawn, or with merging off, nothing is kept.
void ZKGfxStaticLayerBegin();
void ZKGfxStaticLayerEnd();

// The whole window's picture as drawn so far this frame, kept to be shown again: call before the
// frame's end. Nothing is kept without a window or while nothing is drawn.
void ZKGfxKeepFrame();
// Draws the kept picture over the whole window, pixel for pixel and unblended, so something can be
// drawn over it without drawing the picture afresh. False (nothing drawn) when there is none, or the
// window's size changed since.
bool ZKGfxDrawKeptFrame();

// Clear colour (r, g, b, 1), components 0 to 1.
void ZKGfxSetBackgroundColor(float r, float g, float b);

// Makes the program of the mode current. Only a change does anything: a change to 1 or 2
// uploads projection and view (camera and scale as they are now) and sets the viewport to the
// scaled window. Values other than 0, 1, 2 are ignored.
void ZKGfxSetRenderMode(int mode);

// One of ZK_BLEND_MODE_*; other values change nothing. Blending is off until the first call.
void ZKGfxSetBlendMode(int mode);

// Object transform of the next draws, uploaded to the current program only. SetTransform uses
// the affine part of the 3x3 matrix (bottom row ignored); SetPosition is a pure translation;
// SetTransform3D takes 16 floats row by row (column vectors).
void ZKGfxSetTransform(const ZKMtx33* pMtx);
void ZKGfxSetPosition(float x, float y);
void ZKGfxSetTransform3D(const float* pMtx4x4);

// Uniforms of the current program only (each program keeps its own values, across frames).
// Output = mix(colour, blend.rgb, blend.w) * tint.rgb; alpha = alpha * transparency * tint.a.
// In render mode 0 they change nothing.
void ZKGfxSetTransparency(float alpha);
void ZKGfxSetBlendColor(float r, float g, float b, float a);
void ZKGfxSetTintColor(float r, float g, float b, float a);

// Moves the camera and the four extents at once; the view follows at the next render-mode
// change (normally the first draw of the next frame).
void ZKGfxSetCamPosition(float x, float y);
void ZKGfxGetCamPosition(float* pX, float* pY);

float ZKGfxGetWinMinX();
float ZKGfxGetWinMaxX();
float ZKGfxGetWinMinY();
float ZKGfxGetWinMaxY();

int ZKGetWindowWidth();
int ZKGetWindowHeight();

// ---------------------------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------------------------

// Does nothing: a mesh is whatever is pending (normally nothing) plus what is added next.
void ZKGfxMeshStart();

// Append vertices (z = 0) to the pending list. When the list is full the call adds nothing
// (a triangle is added whole or not at all) and says so once on stdout until the list empties.
void ZKGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                 float x1, float y1, uint32_t c1, float u1, float v1,
                 float x2, float y2, uint32_t c2, float u2, float v2);
void ZKGfxVertexAdd(float x, float y, uint32_t color, float u, float v);

// Builds a mesh of three static buffers from every pending vertex and empties the list.
// Never null; a mesh with 0 vertices draws nothing. Needs the GL context.
ZKGfxVertexList* ZKGfxMeshEnd();

// Draws every vertex with the current render mode's program (mode 1 reads the colours, mode 2
// the texture coordinates). drawMode above 3: prints "Mesh Draw Mode %u is invalid!" and draws
// nothing. Set render mode 1 or 2 first. Null mesh: nothing.
// Consecutive triangle draws may be merged and reach the frame later, in their order and as they
// would have looked: at the latest at ZKGfxEnd, and before any engine call that changes what
// they depend on (render mode, text, lines, filtering, texture deletion, frame start). Code that
// reads the frame or changes GL state itself must first let them through; a render-mode change
// (for example to ZK_RENDER_MODE_NONE) does that.
void ZKGfxMeshDraw(ZKGfxVertexList* pMesh, unsigned int drawMode);

// Deletes the buffers and the record. Null does nothing.
void ZKGfxMeshFree(ZKGfxVertexList* pMesh);

// Gives the record a new zeroed block of three buffer names; vertexCount unchanged.
void ZKGfxTriListInitialize(ZKGfxVertexList* pMesh);

// Empties the pending list.
void ZKGfxReset();

// Draws one segment at once from client memory, colours 0 to 1; only in render mode 1.
void ZKGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1);

// ---------------------------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------------------------

// Loads a PNG (8-bit RGBA, top row at v = 0), nearest filtering. Null when the name is longer
// than 255 characters (silently), or when the file is missing, not a plain file, over 64 MiB, not a
// PNG, truncated, of absurd size or claiming more pixels than it holds (one line on stdout naming
// the file). A failed file is not read again until it changes (another file, size or time).
// Callers then draw untextured. Every call returns its own record, but records of one unchanged
// file share one GL texture, which outlives its last unload for a while for the next load.
ZKGfxTexture* ZKGfxTextureLoad(const char* fileName);

// Uploads width x height RGBA pixels (4 bytes each, first row at v = 0), nearest filtering.
// Null (one line on stdout) for null data or a size that is not positive or too large.
ZKGfxTexture* ZKGfxTextureLoadFromMemory(const void* pPixels, int width, int height);

// Binds the texture to unit 0 for the next textured draws and sets the offset uniform of the
// current program; each offset above 1.0 is reduced by 1.0 until it is not. Null texture:
// unbinds, offset untouched.
void ZKGfxTextureSet(ZKGfxTexture* pTexture, float offsetU, float offsetV);

// Filtering of the texture bound last: ZK_TEXTURE_MODE_NEAREST or _LINEAR; any other value
// prints "Unsupported texture mode!" and changes nothing.
void ZKGfxSetTextureMode(unsigned int mode);

// Frees the record; the GL texture goes with the last record that uses it (a file's texture may
// be kept for reuse, unbound). Null does nothing.
void ZKGfxTextureUnload(ZKGfxTexture* pTexture);

// Gives the record a new name word holding 0.
void ZKGfxTextureInitialize(ZKGfxTexture* pTexture);

// Saves nothing; with both arguments set it prints that saving is not supported.
void ZKGfxSaveTextureToFile(ZKGfxTexture* pTexture, const char* fileName);

// ---------------------------------------------------------------------------------------------
// Text (debug grade: bitmap glyphs in screen pixels, not scaled with the world)
// ---------------------------------------------------------------------------------------------

// Rasterises codes 32 to 127 of the face (looked up by name; an unknown name falls back to a
// default sans face) at the given pixel height into 96 display lists. Returns the first list;
// if no face can be loaded the lists stay empty. Needs the GL context.
ZKGfxFont ZKGfxCreateFont(const char* faceName, int height, bool bold, bool italic);

// Deletes the 96 display lists.
void ZKGfxDestroyFont(ZKGfxFont font);

// Width in screen pixels that ZKGfxPrint would advance over for this text (the same characters it
// draws); 0 for null text or a font without a face.
float ZKGfxTextWidth(ZKGfxFont font, const char* text);

// Draws text with its base line starting at world (x, y) in colour (r, g, b) times the tint,
// through the current render mode's program. Only "%%" is special (one percent sign); codes
// outside 32 to 127 are skipped; at most 255 characters are drawn. Null text or a position far
// outside the view draws nothing. Leaves render mode, blend mode and texture as they were;
// blend colour becomes (0, 0, 0, 0) and the world matrix the identity.
void ZKGfxPrint(ZKGfxFont font, const char* text, int x, int y, float r, float g, float b);
