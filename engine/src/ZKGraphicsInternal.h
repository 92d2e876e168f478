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

// Counters the tests read to see what a call did to the GL.
struct ZKGfxCounters {
    uint32_t programSwitches;  // glUseProgram calls from render-mode changes
    uint32_t matrixUploads;    // projection + view uploads of a render-mode change
};
extern ZKGfxCounters gZKGfxCounters;

// The pending vertex list.
unsigned int ZKGfxPendingVertexCount();
const ZKGfxVertex* ZKGfxPendingVertices();
