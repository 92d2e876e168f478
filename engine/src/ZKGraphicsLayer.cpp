// ZKGraphicsLayer.cpp -- static layers: a frame's bottom layer drawn from a copy of an earlier frame's.
//
// Under a software renderer a full-screen picture and the board drawn over it cost most of a frame,
// and in play they rarely change. Their merged streams are held back until the layer ends; when
// they equal the copied frame's bit for bit, one unblended copy of its pixels stands in for them.
// When only a few triangles differ (a hovered or dragged-over tile), the copy stands in and the
// rectangles those triangles touch are cleared and drawn again from this frame's streams. A layer
// is copied only once it came out the same two frames running, so a board that keeps changing
// costs no copies.
#include "ZKGl.h"
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKGraphics.h"

uint64_t gZKGfxTextureEpoch = 0;
bool gZKGfxStaticLayers = true;

namespace {
// Never destroyed: textures are still released while other files' statics go at exit.
std::unordered_map<unsigned int, uint64_t>& TextureGenerations() {
    static auto* generations = new std::unordered_map<unsigned int, uint64_t>();
    return *generations;
}
uint64_t sTextureChanges = 0;
}  // namespace

void ZKGfxTextureChanged(unsigned int glName) { TextureGenerations()[glName] = ++sTextureChanges; }

uint64_t ZKGfxTextureGeneration(unsigned int glName) {
    const auto found = TextureGenerations().find(glName);
    return found == TextureGenerations().end() ? 0 : found->second;
}

namespace {

struct KeptStream {
    ZKGfxStreamHead head;
    std::vector<float> data;
    size_t vertexCount = 0;
};

bool SameHead(const KeptStream& a, const KeptStream& b) {
    const ZKGfxStreamHead& x = a.head;
    const ZKGfxStreamHead& y = b.head;
    return x.mode == y.mode && x.blendOn == y.blendOn && x.blendSrc == y.blendSrc && x.blendDst == y.blendDst &&
           x.texture == y.texture && x.plain == y.plain && x.unshifted == y.unshifted && x.hasMatrices == y.hasMatrices &&
           std::memcmp(x.proj, y.proj, sizeof x.proj) == 0 &&
           std::memcmp(x.view, y.view, sizeof x.view) == 0 && a.vertexCount == b.vertexCount &&
           a.data.size() == b.data.size();
}

bool SameData(const KeptStream& a, const KeptStream& b) {
    return std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(float)) == 0;
}

bool SameStreams(const std::vector<KeptStream>& a, const std::vector<KeptStream>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameHead(a[i], b[i]) || !SameData(a[i], b[i])) return false;
    }
    return true;
}

// What a layer's pixels depend on besides its draws: the textures are those the draws sample, each
// with the count of its last change.
struct Surroundings {
    GLint viewport[4] = {};
    float clear[4] = {};
    std::vector<std::pair<int, uint64_t>> textures;

    bool operator==(const Surroundings& o) const {
        return std::memcmp(viewport, o.viewport, sizeof viewport) == 0 &&
               std::memcmp(clear, o.clear, sizeof clear) == 0 && textures == o.textures;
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
    std::vector<KeptStream> last;  // last frame's, to see whether a copy would be used again
    Surroundings lastAround;
    float frameClear[4] = {};      // what this frame's clear left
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

Surroundings Around(const std::vector<KeptStream>& streams) {
    Surroundings s;
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clear);
    // The epoch stands for a change to every texture.
    s.textures.emplace_back(0, gZKGfxTextureEpoch);
    for (const KeptStream& k : streams) {
        if (k.head.mode != ZK_RENDER_MODE_TEXTURE) continue;
        const std::pair<int, uint64_t> t(k.head.texture, ZKGfxTextureGeneration(unsigned(k.head.texture)));
        if (std::find(s.textures.begin(), s.textures.end(), t) == s.textures.end()) s.textures.push_back(t);
    }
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

// Window pixels [x0, x1) by [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    long Area() const { return long(x1 - x0) * long(y1 - y0); }
    bool Meets(const PixelRect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// Column-major out = a * b.
void Multiply(const float* a, const float* b, float* out) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a[4 * k + r] * b[4 * c + k];
            out[4 * c + r] = sum;
        }
    }
}

// The pixels a triangle of a stream can touch, a pixel wider on every side than its corners say;
// the whole viewport when its corners do not map to the screen plainly.
PixelRect TriangleRect(const float* clip, const float* v, size_t stride, const GLint* viewport) {
    const PixelRect whole{viewport[0], viewport[1], viewport[0] + viewport[2], viewport[1] + viewport[3]};
    float lo[2] = {0.0f, 0.0f}, hi[2] = {0.0f, 0.0f};
    for (int k = 0; k < 3; ++k) {
        const float* p = v + size_t(k) * stride;
        const float w = clip[3] * p[0] + clip[7] * p[1] + clip[11] * p[2] + clip[15] * p[3];
        if (!(w > 0.0f)) return whole;
        for (int axis = 0; axis < 2; ++axis) {
            const float c = clip[axis] * p[0] + clip[4 + axis] * p[1] + clip[8 + axis] * p[2] + clip[12 + axis] * p[3];
            const float at = float(viewport[axis]) + (c / w * 0.5f + 0.5f) * float(viewport[2 + axis]);
            if (!std::isfinite(at)) return whole;
            lo[axis] = k == 0 ? at : std::min(lo[axis], at);
            hi[axis] = k == 0 ? at : std::max(hi[axis], at);
        }
    }
    const auto low = [](float f, int floor) { return f < float(floor) ? floor : std::max(floor, int(std::floor(f)) - 1); };
    const auto high = [](float f, int ceil) { return f > float(ceil) ? ceil : std::min(ceil, int(std::ceil(f)) + 1); };
    PixelRect r{low(lo[0], whole.x0), low(lo[1], whole.y0), high(hi[0], whole.x1), high(hi[1], whole.y1)};
    if (r.x1 < r.x0) r.x1 = r.x0;
    if (r.y1 < r.y0) r.y1 = r.y0;
    return r;
}

void StreamClip(const ZKGfxStreamHead& head, float* clip) { Multiply(head.proj, head.view, clip); }

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Rectangles that touch are merged, so none is cleared twice.
void AddRect(std::vector<PixelRect>& rects, PixelRect r) {
    for (size_t i = 0; i < rects.size();) {
        if (rects[i].Meets(r)) {
            r = Union(r, rects[i]);
            rects.erase(rects.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
}

// Beyond this many rectangles the two whose union adds least are merged (a drag's marks spread
// over the board); beyond that area a plain draw of the layer is cheaper than mending the copy.
constexpr size_t kMaxMendRects = 8;
constexpr long kMendAreaDivisor = 4;  // of the viewport

void MergeClosest(std::vector<PixelRect>& rects) {
    size_t bestI = 0, bestJ = 1;
    long bestGrowth = -1;
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const long growth = Union(rects[i], rects[j]).Area() - rects[i].Area() - rects[j].Area();
            if (bestGrowth < 0 || growth < bestGrowth) {
                bestGrowth = growth;
                bestI = i;
                bestJ = j;
            }
        }
    }
    const PixelRect merged = Union(rects[bestI], rects[bestJ]);
    rects.erase(rects.begin() + long(bestJ));
    rects.erase(rects.begin() + long(bestI));
    AddRect(rects, merged);
}

enum class Standing { Same, Mend, Redraw };

// How this frame's streams stand to the copied frame's: the same, different only in triangles
// whose rectangles are few and small, or to be drawn afresh.
Standing Compare(const std::vector<KeptStream>& was, const std::vector<KeptStream>& is, const Surroundings& s,
                 std::vector<PixelRect>& rects) {
    if (was.size() != is.size()) return Standing::Redraw;
    for (size_t i = 0; i < is.size(); ++i) {
        if (!SameHead(was[i], is[i])) return Standing::Redraw;
        if (SameData(was[i], is[i])) continue;
        const size_t stride = ZKGfxStreamStride(is[i].head);
        if (!is[i].head.hasMatrices || stride == 0 || is[i].vertexCount % 3 != 0) return Standing::Redraw;
        float clip[16];
        StreamClip(is[i].head, clip);
        const size_t triangle = 3 * stride;
        for (size_t t = 0; t < is[i].vertexCount / 3; ++t) {
            const float* a = was[i].data.data() + t * triangle;
            const float* b = is[i].data.data() + t * triangle;
            if (std::memcmp(a, b, triangle * sizeof(float)) == 0) continue;
            AddRect(rects, TriangleRect(clip, a, stride, s.viewport));
            AddRect(rects, TriangleRect(clip, b, stride, s.viewport));
            if (rects.size() > kMaxMendRects) MergeClosest(rects);
        }
    }
    if (rects.empty()) return Standing::Same;
    long area = 0;
    for (const PixelRect& r : rects) area += r.Area();
    return area * kMendAreaDivisor > long(s.viewport[2]) * long(s.viewport[3]) ? Standing::Redraw : Standing::Mend;
}

// Each rectangle back to what the frame's clear left, then every triangle of the layer that may touch
// it drawn again, in order, clipped to it: there the pixels are as drawing the whole layer leaves them.
void Mend(const std::vector<PixelRect>& rects, const std::vector<KeptStream>& streams, const GLint* viewport) {
    GLint box[4] = {};
    float clearWas[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearWas);
    glClearColor(sLayer.frameClear[0], sLayer.frameClear[1], sLayer.frameClear[2], sLayer.frameClear[3]);
    glEnable(GL_SCISSOR_TEST);
    std::vector<float> part;
    for (const PixelRect& r : rects) {
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const KeptStream& s : streams) {
            const size_t stride = ZKGfxStreamStride(s.head);
            const size_t triangle = 3 * stride;
            float clip[16];
            StreamClip(s.head, clip);
            part.clear();
            for (size_t t = 0; t < s.vertexCount / 3; ++t) {
                const float* v = s.data.data() + t * triangle;
                if (TriangleRect(clip, v, stride, viewport).Meets(r)) part.insert(part.end(), v, v + triangle);
            }
            ZKGfxDrawStream(s.head, part.data(), part.size() / stride);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glScissor(box[0], box[1], box[2], box[3]);
    glClearColor(clearWas[0], clearWas[1], clearWas[2], clearWas[3]);
}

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
    sLayer.last.clear();
    sLayer.copyValid = false;
}

void ZKGfxLayerFrameStart() {
    sLayer.drawsSinceClear = 0;
    if (!gZKHeadless && !gZKGfxRenderOff) glGetFloatv(GL_COLOR_CLEAR_VALUE, sLayer.frameClear);
}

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
    const Surroundings around = Around(sLayer.now);
    const bool copyable = CopyCanStandIn(around);
    std::vector<PixelRect> rects;
    const Standing standing = copyable && sLayer.copyValid && around == sLayer.keptAround
                                  ? Compare(sLayer.kept, sLayer.now, around, rects)
                                  : Standing::Redraw;
    if (standing == Standing::Same) {
        DrawCopy();
        ++gZKGfxCounters.layersKept;
    } else if (standing == Standing::Mend) {
        DrawCopy();
        Mend(rects, sLayer.now, around.viewport);
        ++gZKGfxCounters.layersKept;
        ++gZKGfxCounters.layersMended;
    } else {
        DrawStreams(sLayer.now);
        // A copy pays only when a later frame uses it: not while the layer changes every frame.
        if (copyable && around == sLayer.lastAround && SameStreams(sLayer.now, sLayer.last)) {
            CopyFrame(around);
            sLayer.kept.swap(sLayer.last);
            sLayer.keptAround = around;
            sLayer.copyValid = true;
            ++gZKGfxCounters.layersCopied;
        }
    }
    sLayer.last.swap(sLayer.now);
    sLayer.lastAround = around;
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
