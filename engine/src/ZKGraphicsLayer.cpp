// ZKGraphicsLayer.cpp -- static layers: a frame's bottom layer drawn from a copy of the last frame's.
//
// Under a software renderer a full-screen picture and the board drawn over it cost most of a frame,
// and in play they rarely change. Their merged streams are held back until the layer ends; when
// they equal last frame's bit for bit, one unblended copy of last frame's pixels stands in for them.
#include "ZKGl.h"
#include <SDL.h>

#include <cstring>
#include <utility>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKGraphics.h"

uint64_t gZKGfxTextureEpoch = 0;
bool gZKGfxStaticLayers = true;

namespace {

struct KeptStream {
    ZKGfxStreamHead head;
    std::vector<float> data;
    size_t vertexCount = 0;
};

bool SameStream(const KeptStream& a, const KeptStream& b) {
    const ZKGfxStreamHead& x = a.head;
    const ZKGfxStreamHead& y = b.head;
    return x.mode == y.mode && x.blendOn == y.blendOn && x.blendSrc == y.blendSrc && x.blendDst == y.blendDst &&
           x.texture == y.texture && x.plain == y.plain && x.hasMatrices == y.hasMatrices &&
           std::memcmp(x.proj, y.proj, sizeof x.proj) == 0 &&
           std::memcmp(x.view, y.view, sizeof x.view) == 0 && a.vertexCount == b.vertexCount &&
           a.data.size() == b.data.size() &&
           std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(float)) == 0;
}

// What a layer's pixels depend on besides its draws.
struct Surroundings {
    GLint viewport[4] = {};
    float clear[4] = {};
    uint64_t textureEpoch = 0;

    bool operator==(const Surroundings& o) const {
        return std::memcmp(viewport, o.viewport, sizeof viewport) == 0 &&
               std::memcmp(clear, o.clear, sizeof clear) == 0 && textureEpoch == o.textureEpoch;
    }
};

const char* const kCopyVertexSource =
    "attribute vec2 aPosition;\n"
    "attribute vec2 aTextureCoordinate;\n"
    "varying vec2 vTextureCoordinate;\n"
    "void main()\n"
    "{\n"
    "    vTextureCoordinate = aTextureCoordinate;\n"
    "    gl_Position = vec4(aPosition, 0.0, 1.0);\n"
    "}\n";
const char* const kCopyFragmentSource =
    "uniform sampler2D uTexture;\n"
    "varying vec2 vTextureCoordinate;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(uTexture, vTextureCoordinate);\n"
    "}\n";

struct LayerState {
    bool recording = false;
    uint32_t drawsSinceClear = 0;
    std::vector<KeptStream> now;   // this frame's streams, held back
    std::vector<KeptStream> kept;  // the streams whose pixels the copy holds
    Surroundings keptAround;
    bool copyValid = false;
    GLuint texture = 0;
    GLint texW = 0, texH = 0;
    GLuint program = 0;
    bool programFailed = false;
};
LayerState sLayer;

GLuint Shader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool EnsureCopyProgram() {
    if (sLayer.program != 0 || sLayer.programFailed) return sLayer.program != 0;
    const GLuint vs = Shader(GL_VERTEX_SHADER, kCopyVertexSource);
    const GLuint fs = Shader(GL_FRAGMENT_SHADER, kCopyFragmentSource);
    GLint linked = GL_FALSE;
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "aPosition");
        glBindAttribLocation(program, 1, "aTextureCoordinate");
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    if (linked != GL_TRUE) {
        if (program != 0) glDeleteProgram(program);
        sLayer.programFailed = true;  // layers are then simply drawn every frame
        return false;
    }
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUseProgram(GLuint(current));
    sLayer.program = program;
    return true;
}

Surroundings Around() {
    Surroundings s;
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear);
    s.textureEpoch = gZKGfxTextureEpoch;
    return s;
}

// A copy holds colour only, and only of the viewport: state that makes more of the frame matter
// rules it out.
bool CopyCanStandIn(const Surroundings& s) {
    int w = 0, h = 0;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) return false;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return s.viewport[0] + s.viewport[2] <= w && s.viewport[1] + s.viewport[3] <= h && s.viewport[2] > 0 && s.viewport[3] > 0 && s.viewport[0] >= 0 && s.viewport[1] >= 0 &&
           !glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_SCISSOR_TEST) && !glIsEnabled(GL_STENCIL_TEST);
}

void DrawStreams(const std::vector<KeptStream>& streams) {
    for (const KeptStream& s : streams) ZKGfxDrawStream(s.head, s.data.data(), s.vertexCount);
}

// The pixels of (x, y, w, h) into texture, made or resized to fit.
void CopyInto(GLuint& texture, GLint& texW, GLint& texH, GLint x, GLint y, GLint w, GLint h) {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (texW != w || texH != h) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        texW = w;
        texH = h;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

// The viewport's pixels into the layer's copy texture.
void CopyFrame(const Surroundings& s) {
    CopyInto(sLayer.texture, sLayer.texW, sLayer.texH, s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
}

// A copy over the whole viewport, texel for pixel: each pixel's centre samples its own texel.
void DrawTexture(GLuint texture) {
    static const float kCorners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    static const float kCoords[12] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    GLint program = 0, bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    if (blend) glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUseProgram(sLayer.program);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kCoords);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
    glUseProgram(GLuint(program));
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    if (blend) glEnable(GL_BLEND);
    ++gZKGfxCounters.drawCalls;
}

void DrawCopy() { DrawTexture(sLayer.texture); }

// A whole picture kept for showing again (ZKGfxKeepFrame).
struct HeldFrame {
    GLuint texture = 0;
    GLint w = 0, h = 0;
    bool valid = false;
};
HeldFrame sHeld;

bool DrawableSize(int* w, int* h) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (window == nullptr) return false;
    SDL_GL_GetDrawableSize(window, w, h);
    return *w > 0 && *h > 0;
}

}  // namespace

bool ZKGfxLayerRecording() { return sLayer.recording; }

void ZKGfxLayerKeep(const ZKGfxStreamHead& head, std::vector<float>&& data, size_t vertexCount) {
    KeptStream s;
    s.head = head;
    s.data = std::move(data);
    s.vertexCount = vertexCount;
    sLayer.now.push_back(std::move(s));
}

void ZKGfxLayerSpill() {
    if (!sLayer.recording) return;
    sLayer.recording = false;
    DrawStreams(sLayer.now);
    sLayer.now.clear();
    sLayer.copyValid = false;
}

void ZKGfxLayerFrameStart() { sLayer.drawsSinceClear = 0; }

void ZKGfxNoteDraw() { ++sLayer.drawsSinceClear; }

void ZKGfxLayerShutdown() {
    ZKGfxLayerSpill();
    if (sHeld.texture != 0) glDeleteTextures(1, &sHeld.texture);
    sHeld = HeldFrame{};
    if (sLayer.texture != 0) glDeleteTextures(1, &sLayer.texture);
    if (sLayer.program != 0) glDeleteProgram(sLayer.program);
    sLayer = LayerState{};
}

void ZKGfxStaticLayerBegin() {
    if (gZKHeadless || gZKGfxRenderOff || !gZKGfxBatching || !gZKGfxStaticLayers) return;
    ZKGfxFlush();
    // A copy would also hold whatever was drawn since the clear, which the next frame may not draw.
    if (sLayer.drawsSinceClear != 0 || !EnsureCopyProgram()) {
        sLayer.copyValid = false;
        return;
    }
    sLayer.now.clear();
    sLayer.recording = true;
}

void ZKGfxStaticLayerEnd() {
    if (!sLayer.recording) return;
    ZKGfxFlushBatch();
    if (!sLayer.recording) return;  // spilt by a draw that cannot wait
    sLayer.recording = false;
    const Surroundings around = Around();
    const bool copyable = CopyCanStandIn(around);
    bool same = sLayer.copyValid && copyable && around == sLayer.keptAround && sLayer.now.size() == sLayer.kept.size();
    for (size_t i = 0; same && i < sLayer.now.size(); ++i) same = SameStream(sLayer.now[i], sLayer.kept[i]);
    if (same) {
        DrawCopy();
        ++gZKGfxCounters.layersKept;
        sLayer.now.clear();
        return;
    }
    DrawStreams(sLayer.now);
    sLayer.copyValid = copyable;
    if (copyable) {
        CopyFrame(around);
        sLayer.kept.swap(sLayer.now);
        sLayer.keptAround = around;
        ++gZKGfxCounters.layersCopied;
    }
    sLayer.now.clear();
}

void ZKGfxKeepFrame() {
    sHeld.valid = false;
    int w = 0, h = 0;
    if (gZKHeadless || gZKGfxRenderOff || !DrawableSize(&w, &h) || !EnsureCopyProgram()) return;
    ZKGfxFlush();
    CopyInto(sHeld.texture, sHeld.w, sHeld.h, 0, 0, w, h);
    sHeld.valid = true;
}

bool ZKGfxDrawKeptFrame() {
    int w = 0, h = 0;
    if (!sHeld.valid || gZKHeadless || gZKGfxRenderOff || !DrawableSize(&w, &h) || w != sHeld.w || h != sHeld.h) {
        return false;
    }
    ZKGfxFlush();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, w, h);
    DrawTexture(sHeld.texture);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return true;
}
