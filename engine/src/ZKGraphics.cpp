// ZKGraphics.cpp -- GL context, the two shader programs, render state, camera and frame brackets.
#include "zorvik/ZKGraphics.h"

#include "ZKGl.h"
#include <SDL.h>
#ifndef _WIN32
#include <poll.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKSystem.h"

// Owns the GL context on the game window, builds one shader program for coloured and one for
// textured drawing, and turns camera, window scale and drawing state into GL uniforms.
// ZKGfxInitOnWindow must succeed before a frame can be drawn between ZKGfxStart and ZKGfxEnd.
// ZKGfxSetRenderMode picks a program and uploads projection and view; the state setters then write
// to that program through a shadow copy that drops repeated values. ZKGfxEnd puts the mode back to
// 0, where those setters do nothing, so a mode must be chosen again in the next frame.
int gZKWinWidth = 0;
int gZKWinHeight = 0;
float gZKCamPosX = 0.0f;
float gZKCamPosY = 0.0f;
// Derived values, written by UpdateExtents at start-up and in ZKGfxSetCamPosition. After a direct
// change of the window size or the camera variables they stay stale until the next
// ZKGfxSetCamPosition.
float gZKWinMinX = 0.0f;
float gZKWinMaxX = 0.0f;
float gZKWinMinY = 0.0f;
float gZKWinMaxY = 0.0f;
// Viewport pixels per world unit. The factor enters both the viewport size and the view matrix, so
// the two must be changed together with a fresh upload.
float gZKWinScaleX = 1.0f;
float gZKWinScaleY = 1.0f;
bool gZKFullScreen = false;
// Lower left corner of the viewport in window pixels, as glViewport counts them.
int gZKWinOffsetX = 0;
int gZKWinOffsetY = 0;
// While true, the frame brackets skip the clear, the finish and the swap but still run their
// flushes and the per-frame layer and texture cache calls.
bool gZKGfxRenderOff = false;

int gZKRenderMode = 0;
unsigned int gZKShaderPrograms[3] = {0, 0, 0};
ZKGfxCounters gZKGfxCounters = {};

namespace {

// The window stands in for the device context, the SDL context for the rendering context.
SDL_Window* sWindow = nullptr;
// Null means graphics is not running on a window; ZKGfxStart, ZKGfxEnd and ZKGfxExit then return
// at once.
SDL_GLContext sContext = nullptr;

// Index = render mode; entry 0 unused.
ZKGfxProgramState sPrograms[3];

// Source texts by render mode; statements on one line, separated by tabs.
std::string JoinStatements(std::initializer_list<const char*> statements) {
    // The result is one long line, so a statement must not contain a // comment (it would swallow
    // the rest of the shader) or a preprocessor directive, which needs a line of its own.
    std::string text;
    for (const char* s : statements) {
        text += s;
        text += "\t\t";
    }
    return text;
}

// The product applies right to left: world matrix, then view, then projection. Entry 0 is a filler
// that lets the render mode index the array directly.
const std::string sVertexShaderSources[3] = {
    "",
    JoinStatements({"uniform mat4 uPMatrix;", "uniform mat4 uVMatrix;", "uniform mat4 uWorldMatrix;",
                    "attribute vec4 aPosition;", "attribute vec4 aColor;", "varying vec4 vColor;",
                    "void main()", "{", "vColor = aColor;",
                    "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;", "}"}),
    JoinStatements({"uniform mat4 uPMatrix;", "uniform mat4 uVMatrix;", "uniform mat4 uWorldMatrix;",
                    "attribute vec4 aPosition;", "attribute vec2 aTextureCoordinate;",
                    "varying vec2 vTextureCoordinate;", "void main()", "{",
                    "vTextureCoordinate = aTextureCoordinate;",
                    "gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;", "}"}),
};

const std::string sFragmentShaderSources[3] = {
    "",
    JoinStatements({"/*precision mediump float;*/", "uniform vec4 uBlendColor;",
                    "uniform float uTransparencyValue;", "uniform vec4 uTintColor;",
                    "varying vec4 vColor;", "void main()", "{",
                    "gl_FragColor.x = (vColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * uBlendColor.w) * uTintColor.x;",
                    "gl_FragColor.y = (vColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * uBlendColor.w) * uTintColor.y;",
                    "gl_FragColor.z = (vColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * uBlendColor.w) * uTintColor.z;",
                    "gl_FragColor.w = vColor.w * uTransparencyValue * uTintColor.w;", "}"}),
    JoinStatements({"/*precision mediump float;*/", "uniform sampler2D uTexture;",
                    "uniform vec4 uBlendColor;", "uniform vec2 uTextureOffset;",
                    "uniform float uTransparencyValue;", "uniform vec4 uTintColor;",
                    "varying vec2 vTextureCoordinate;", "void main()", "{",
                    "vec2 offsetTexCoord = vTextureCoordinate;",
                    "offsetTexCoord.x += uTextureOffset.x;", "offsetTexCoord.y += uTextureOffset.y;",
                    "if(offsetTexCoord.x > 1.0)", "offsetTexCoord.x -= 1.0;",
                    "if(offsetTexCoord.y > 1.0)", "offsetTexCoord.y -= 1.0;",
                    "gl_FragColor = texture2D(uTexture, offsetTexCoord);",
                    "gl_FragColor.x = (gl_FragColor.x * (1.0 - uBlendColor.w) + uBlendColor.x * uBlendColor.w) * uTintColor.x;",
                    "gl_FragColor.y = (gl_FragColor.y * (1.0 - uBlendColor.w) + uBlendColor.y * uBlendColor.w) * uTintColor.y;",
                    "gl_FragColor.z = (gl_FragColor.z * (1.0 - uBlendColor.w) + uBlendColor.z * uBlendColor.w) * uTintColor.z;",
                    "gl_FragColor.w *= (uTransparencyValue * uTintColor.w);", "}"}),
};

}  // namespace

// Points into a static string, so the caller must not free it.
const char* ZKGfxColourVertexSource() { return sVertexShaderSources[ZK_RENDER_MODE_COLOR].c_str(); }

namespace {

// The key wait of the fatal blocks: one character if the console has one, else go on at once.
void WaitForKey() {
    std::fflush(stdout);
#ifndef _WIN32  // no console to wait on
    // The timeout of 0 makes poll return at once, so a run with nobody at the console ends instead
    // of hanging on the read.
    pollfd fd = {STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
        char c;
        (void)!read(STDIN_FILENO, &c, 1);
    }
#endif
}

// A shader that does not compile is left out of its program; the log says why.
void AttachCompiled(GLuint program, GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) {
        // The shader object is not kept anywhere here; ShaderDestroy gets it back from the program
        // through glGetAttachedShaders.
        glAttachShader(program, shader);
        return;
    }
    // Starts as an empty string so that the printing below is defined even if GL writes no log.
    char log[512] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // Line breaks become spaces, which keeps the report on one line.
    for (char* p = log; *p; ++p) {
        if (*p == '\n') *p = ' ';
    }
    std::printf("gfx: shader of program %u did not compile: %s\n", program, log);
    glDeleteShader(shader);
}

void ShaderCreate() {
    for (int mode = 1; mode <= 2; ++mode) {
        GLuint program = glCreateProgram();
        AttachCompiled(program, GL_VERTEX_SHADER, sVertexShaderSources[mode]);
        AttachCompiled(program, GL_FRAGMENT_SHADER, sFragmentShaderSources[mode]);
        // Position on attribute 0: the compatibility profile draws only when attribute 0 is fed,
        // and glRasterPos feeds attribute 0.
        glBindAttribLocation(program, 0, "aPosition");
        glLinkProgram(program);
        gZKShaderPrograms[mode] = program;

        // Linking sets every uniform to zero; the shadow starts the same.
        ZKGfxProgramState& ps = sPrograms[mode];
        // Must come before the locations are filled in. Because shadow and program both start at
        // zero, a first call that sets zeros is rightly skipped.
        std::memset(&ps, 0, sizeof ps);
        // A name the program does not have gives -1, for instance uTexture in the colour program
        // or aColor in the texture program. Code that uses these locations has to test for that.
        ps.worldLoc = glGetUniformLocation(program, "uWorldMatrix");
        ps.tintLoc = glGetUniformLocation(program, "uTintColor");
        ps.blendLoc = glGetUniformLocation(program, "uBlendColor");
        ps.transparencyLoc = glGetUniformLocation(program, "uTransparencyValue");
        ps.offsetLoc = glGetUniformLocation(program, "uTextureOffset");
        ps.samplerLoc = glGetUniformLocation(program, "uTexture");
        ps.positionAttrib = glGetAttribLocation(program, "aPosition");
        ps.colorAttrib = glGetAttribLocation(program, "aColor");
        ps.coordAttrib = glGetAttribLocation(program, "aTextureCoordinate");
    }
}

void ShaderDestroy() {
    for (unsigned int& program : gZKShaderPrograms) {
        if (program == 0) continue;
        GLuint shaders[3] = {0, 0, 0};
        GLsizei count = 0;
        glGetAttachedShaders(program, 3, &count, shaders);
        // Deleting an attached shader merely marks it; GL frees it once the program that holds it
        // is gone.
        for (GLsizei i = 0; i < count; ++i) glDeleteShader(shaders[i]);
        glDeleteProgram(program);
        ZK_CHECK_GL_ERROR();
        program = 0;
    }
    // Without this the lookups by mode would go on using a deleted program.
    gZKRenderMode = 0;
}

// Half the unscaled window size on each side of the camera, in world units: a width of 800 with
// the camera at x = 100 gives -300 to 500.
void UpdateExtents() {
    gZKWinMinX = gZKCamPosX - float(gZKWinWidth) / 2.0f;
    gZKWinMaxX = gZKCamPosX + float(gZKWinWidth) / 2.0f;
    gZKWinMinY = gZKCamPosY - float(gZKWinHeight) / 2.0f;
    gZKWinMaxY = gZKCamPosY + float(gZKWinHeight) / 2.0f;
}

// Writes to the program in use but finds the location through gZKRenderMode, so the two must agree
// when it is called. The matrix is not shadowed: each call uploads.
void UploadMatrix(const char* name, const float* columnMajor) {
    const GLint location = ZKGfxCurrentUniformLocation(name);
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor);
}

// The world matrix is per draw; merged draws carry it in their vertices, so no flush here.
void SetWorld(const float* columnMajor) {
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    // The comparison is of bytes, so 0.0 and -0.0 count as different, which costs no more than an
    // extra upload. With no current program the matrix is dropped, not remembered for the next
    // mode.
    if (ps == nullptr || std::memcmp(ps->world, columnMajor, sizeof ps->world) == 0) return;
    std::memcpy(ps->world, columnMajor, sizeof ps->world);
    if (ps->worldLoc >= 0) glUniformMatrix4fv(ps->worldLoc, 1, GL_FALSE, columnMajor);
}

void SetVec4(int location, float* shadow, float r, float g, float b, float a) {
    const float v[4] = {r, g, b, a};
    if (std::memcmp(shadow, v, sizeof v) == 0) return;
    // The shadow is updated even when the program lacks the uniform, so it always holds the last
    // value asked for.
    std::memcpy(shadow, v, sizeof v);
    if (location >= 0) glUniform4f(location, r, g, b, a);
}

// An orthographic projection centred on the origin, with depth running from 1 to 1000 in front of
// the eye. With width 800 and scale 1.5, w is 1200; the view scales a point 400 units right of the
// camera to 600, and 600 * 2 / 1200 = 1 is the right edge. The view's -60 places world z = 0
// inside the depth range.
void SetProjectionAndViewMatrices() {
    const int w = int(float(gZKWinWidth) * gZKWinScaleX);
    const int h = int(float(gZKWinHeight) * gZKWinScaleY);
    float p[16] = {};
    p[0] = 2.0f / float(w);
    p[5] = 2.0f / float(h);
    p[10] = -2.0f / 999.0f;
    p[14] = -1001.0f / 999.0f;
    p[15] = 1.0f;
    UploadMatrix("uPMatrix", p);
    glViewport(gZKWinOffsetX, gZKWinOffsetY, w, h);
    ZK_CHECK_GL_ERROR();
    ZKGfxUploadView(1.0f);
    ZK_CHECK_GL_ERROR();
    ++gZKGfxCounters.matrixUploads;
}

void UseProgram(unsigned int program) {
    glUseProgram(program);
    ++gZKGfxCounters.programSwitches;
}

}  // namespace

void ZKGfxCheckGLError(int line, const char* func, const char* file) {
    if (gZKHeadless) return;
    int count = 0;
    // A lost context reports errors forever; a bound keeps the message finite.
    for (GLenum code = glGetError(); code != GL_NO_ERROR && count < 64; code = glGetError()) {
        std::printf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, file);
        std::printf("Code: 0x%.8x\n", unsigned(code));
        std::printf("Mesg: ");
        std::printf("\n");
        ++count;
    }
    if (count > 0) {
        WaitForKey();
        std::exit(1);
    }
}

// Does not return, so callers need no error path after it.
void ZKGfxHalt(int line, const char* func, const char* file, const char* mesg) {
    std::printf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, file);
    std::printf("Mesg: %s", mesg);
    std::printf("\n");
    WaitForKey();
    std::exit(1);
}

// Location -1 (mode 0, or a name the program lacks): callers skip the GL call, which is what
// the GL would do with it, without depending on a program being current.
int ZKGfxCurrentUniformLocation(const char* name) {
    if (gZKRenderMode != ZK_RENDER_MODE_COLOR && gZKRenderMode != ZK_RENDER_MODE_TEXTURE) return -1;
    return glGetUniformLocation(gZKShaderPrograms[gZKRenderMode], name);
}

ZKGfxProgramState* ZKGfxCurrentProgram() {
    if (gZKRenderMode != ZK_RENDER_MODE_COLOR && gZKRenderMode != ZK_RENDER_MODE_TEXTURE) return nullptr;
    return &sPrograms[gZKRenderMode];
}

// Unlike ZKGfxCurrentProgram this needs no current mode. A glUniform call with the returned
// locations still goes to the program in use, so that program has to be bound first.
ZKGfxProgramState* ZKGfxProgramOf(int mode) {
    if (mode != ZK_RENDER_MODE_COLOR && mode != ZK_RENDER_MODE_TEXTURE) return nullptr;
    return &sPrograms[mode];
}

int ZKGfxCurrentAttribLocation(const char* name) {
    if (gZKRenderMode != ZK_RENDER_MODE_COLOR && gZKRenderMode != ZK_RENDER_MODE_TEXTURE) return -1;
    return glGetAttribLocation(gZKShaderPrograms[gZKRenderMode], name);
}

void ZKGfxUploadView(float scaleFactor) {
    // Draws already collected belong to the old view and must go out before it changes.
    ZKGfxFlushBatch();
    const float sx = gZKWinScaleX * scaleFactor;
    const float sy = gZKWinScaleY * scaleFactor;
    // S x T, column-major: the translation (-cam, -60) scaled by S.
    float v[16] = {};
    v[0] = sx;
    v[5] = sy;
    v[10] = 1.0f;
    // The camera offset is scaled too, because the scale is applied after the translation: with sx
    // = 2 and the camera at 100, a point at 150 lands at 300 - 200 = 100.
    v[12] = -gZKCamPosX * sx;
    v[13] = -gZKCamPosY * sy;
    v[14] = -60.0f;
    v[15] = 1.0f;
    UploadMatrix("uVMatrix", v);
}

int ZKGfxInitOnWindow(void* sdlWindow, int width, int height) {
    gZKWinWidth = width;
    gZKWinHeight = height;
    std::printf("Graphics: OpenGL\n");

    // Cleared before anything can fail, so that after a failed start ZKGfxExit and the frame
    // brackets do nothing.
    sWindow = nullptr;
    sContext = nullptr;
    if (sdlWindow == nullptr) {
        std::printf("gfx: no window to draw on\n");
        return 0;
    }
    SDL_Window* window = static_cast<SDL_Window*>(sdlWindow);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::printf("gfx: SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        return 0;
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        std::printf("gfx: SDL_GL_MakeCurrent failed: %s\n", SDL_GetError());
        // The statics are not set yet, so ZKGfxExit would not release this context.
        SDL_GL_DeleteContext(context);
        return 0;
    }
    sWindow = window;
    sContext = context;
    // The engine's own busy wait paces frames; the swap must never block.
    SDL_GL_SetSwapInterval(0);

#ifndef __EMSCRIPTEN__  // WebGL's functions are there without loading
    // On an EGL context GLEW loads GL and then fails to find GLX; GL is usable all the same.
    const GLenum glewStatus = glewInit();
    // GL functions beyond the basic ones are called through pointers that glewInit loads, so this
    // has to precede ShaderCreate and needs a current context.
    if (glewStatus != GLEW_OK && glewStatus != GLEW_ERROR_NO_GLX_DISPLAY) {
        ZKGfxHalt(__LINE__, "ZKGfxInit", __FILE__, "fail to initialize GLEW!!");
    }
    if (!GLEW_VERSION_2_0) {
        ZKGfxHalt(__LINE__, "ZKGfxInit", __FILE__, "OpenGL 2.0 is not supported!!");
    }
    // GLEW may leave an error from probing; it is not ours to report.
    while (glGetError() != GL_NO_ERROR) {
    }
#endif

    UpdateExtents();
    ShaderCreate();
    // A mode left over from earlier would make the next call return early, without binding the new
    // program.
    gZKRenderMode = 0;
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    // These two calls reach the colour program, the one just selected. The texture program's tint
    // and transparency are still the zeros from linking when this function returns.
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZKGfxSetTransparency(1.0f);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZK_CHECK_GL_ERROR();
    return 1;
}

int ZKGfxInit(int width, int height) {
    if (gZKHeadless) return ZKHeadlessGfxInit(width, height);
    return ZKGfxInitOnWindow(ZKSysGetWindowHandle(), width, height);
}

// The layers, the batch, the texture cache and the shaders are released while the context still
// exists, so the context goes last. A second call finds sContext null and returns.
void ZKGfxExit() {
    if (sContext == nullptr) return;
    ZKGfxLayerShutdown();
    ZKGfxBatchShutdown();
    ZKGfxTextureCacheClear();
    ShaderDestroy();
    SDL_GL_DeleteContext(sContext);
    sContext = nullptr;
    sWindow = nullptr;
}

void ZKGfxStart() {
    if (sContext == nullptr) return;
    ZKGfxFlush();
    if (!gZKGfxRenderOff) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Holds until the first mode change of the frame, when SetProjectionAndViewMatrices sets the
    // scaled viewport.
    glViewport(gZKWinOffsetX, gZKWinOffsetY, gZKWinWidth, gZKWinHeight);
    ZKGfxLayerFrameStart();
}

void ZKGfxEnd() {
    if (sContext == nullptr) return;
    // Pending draws need their program and must reach the buffer before the swap, so this comes
    // first.
    ZKGfxFlush();
    ZK_CHECK_GL_ERROR();
    UseProgram(0);
    // Makes the next ZKGfxSetRenderMode a real change, which uploads projection and view again and
    // so picks up a moved camera or a new window scale.
    gZKRenderMode = 0;
    ZK_CHECK_GL_ERROR();
    if (!gZKGfxRenderOff) {
        glFinish();
        if (sWindow != nullptr) SDL_GL_SwapWindow(sWindow);
    }
    ZKGfxTextureCacheFrameEnd();
}

void ZKGfxSetBackgroundColor(float r, float g, float b) {
    if (gZKHeadless) return;
    glClearColor(r, g, b, 1.0f);
}

void ZKGfxSetRenderMode(int mode) {
    if (gZKHeadless) return;  // stays 0: the uniform setters then touch nothing
    // Asking for the mode already on uploads nothing, so a camera moved in mid-frame does not show
    // through this call.
    if (mode == gZKRenderMode) return;
    if (mode == ZK_RENDER_MODE_NONE) {
        ZKGfxFlush();
        UseProgram(0);
        gZKRenderMode = 0;
    } else if (mode == ZK_RENDER_MODE_COLOR || mode == ZK_RENDER_MODE_TEXTURE) {
        ZKGfxFlushBatch();
        UseProgram(gZKShaderPrograms[mode]);
        // Set before the upload below, which looks up its uniforms in the program of
        // gZKRenderMode.
        gZKRenderMode = mode;
        SetProjectionAndViewMatrices();
    }
}

void ZKGfxSetBlendMode(int mode) {
    if (gZKHeadless) return;
    switch (mode) {
    case ZK_BLEND_MODE_NONE:
        glDisable(GL_BLEND);
        break;
    // Source times alpha plus what is there times the rest: 0.8 over 0.2 at alpha 0.5 gives 0.5.
    case ZK_BLEND_MODE_ALPHA:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // The background is kept whole and the source added to it: 0.8 over 0.2 at alpha 0.5 gives
    // 0.6.
    case ZK_BLEND_MODE_ADD:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default:
        break;
    }
}

void ZKGfxSetTransform(const ZKMtx33* pMtx) {
    if (pMtx == nullptr) return;
    const float (*m)[3] = pMtx->m;
    // Widens the row-by-row 3x3 matrix to a column-major 4x4: the translation m[0][2], m[1][2]
    // lands in w[12], w[13]. Row 2 of the input is not read, so the matrix has to be affine.
    const float w[16] = {m[0][0], m[1][0], 0.0f, 0.0f,
                         m[0][1], m[1][1], 0.0f, 0.0f,
                         0.0f,    0.0f,    1.0f, 0.0f,
                         m[0][2], m[1][2], 0.0f, 1.0f};
    SetWorld(w);
}

void ZKGfxSetPosition(float x, float y) {
    const float w[16] = {1.0f, 0.0f, 0.0f, 0.0f,
                         0.0f, 1.0f, 0.0f, 0.0f,
                         0.0f, 0.0f, 1.0f, 0.0f,
                         x,    y,    0.0f, 1.0f};
    SetWorld(w);
}

void ZKGfxSetTransform3D(const float* pMtx4x4) {
    if (pMtx4x4 == nullptr) return;
    float w[16];
    for (int r = 0; r < 4; ++r) {
        // Transposes from row order to the column order GL takes: the x translation at pMtx4x4[3]
        // (r = 0, c = 3) moves to w[12].
        for (int c = 0; c < 4; ++c) w[c * 4 + r] = pMtx4x4[r * 4 + c];
    }
    SetWorld(w);
}

// Colour uniforms need no flush: merged draws remember the values they were made with.
void ZKGfxSetTransparency(float alpha) {
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    // Compares with the current program's own shadow, so a value set in one mode does not carry
    // over to the other.
    if (ps == nullptr || std::memcmp(&ps->transparency, &alpha, sizeof alpha) == 0) return;
    ps->transparency = alpha;
    if (ps->transparencyLoc >= 0) glUniform1f(ps->transparencyLoc, alpha);
}

void ZKGfxSetBlendColor(float r, float g, float b, float a) {
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps != nullptr) SetVec4(ps->blendLoc, ps->blend, r, g, b, a);
    ZK_CHECK_GL_ERROR();
}

void ZKGfxSetTintColor(float r, float g, float b, float a) {
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps != nullptr) SetVec4(ps->tintLoc, ps->tint, r, g, b, a);
}

// Stores the position and extents without touching GL; the picture follows at the next view
// upload, through a mode change or ZKGfxUploadView.
void ZKGfxSetCamPosition(float x, float y) {
    gZKCamPosX = x;
    gZKCamPosY = y;
    UpdateExtents();
}

void ZKGfxGetCamPosition(float* pX, float* pY) {
    // Either pointer may be null when the caller wants just one coordinate.
    if (pX != nullptr) *pX = gZKCamPosX;
    if (pY != nullptr) *pY = gZKCamPosY;
}

float ZKGfxGetWinMinX() { return gZKWinMinX; }
float ZKGfxGetWinMaxX() { return gZKWinMaxX; }
float ZKGfxGetWinMinY() { return gZKWinMinY; }
float ZKGfxGetWinMaxY() { return gZKWinMaxY; }

// The size before gZKWinScaleX and gZKWinScaleY are applied, so it can differ from the viewport's
// pixels.
int ZKGetWindowWidth() { return gZKWinWidth; }
int ZKGetWindowHeight() { return gZKWinHeight; }
