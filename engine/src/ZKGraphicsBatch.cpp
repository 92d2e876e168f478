// ZKGraphicsBatch.cpp -- merges consecutive mesh draws of the same GL state into one draw call.
//
// Under a software renderer each draw call costs several microseconds while transforming a
// quad on the CPU costs nanoseconds. So triangle draws are transformed here by their world
// matrix (and, in colour mode, coloured by their tint, blend colour and transparency; in
// texture mode shifted by their texture offset and given their colour uniforms as a per-vertex
// scale and shift) into one vertex stream, and drawn with an identity world matrix and neutral
// uniforms when the state the GL would need changes. Textured streams are drawn by a program
// of the module's own that reads those per-vertex colours, so draws of one image with different
// tints still merge.
#include "ZKGl.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

bool gZKGfxBatching = true;

namespace {

constexpr size_t kMaxStreamVertices = 65536;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kZeroOffset[2] = {0.0f, 0.0f};
const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const float kNoBlend[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const float kOne = 1.0f;

struct MeshCopy {
    std::vector<float> positions;  // 3 per vertex
    std::vector<float> colors;     // 4 per vertex
    std::vector<float> coords;     // 2 per vertex
};

// Everything the GL must hold for a merged draw to look like the separate ones.
struct BatchKey {
    int mode = 0;
    GLboolean blendOn = GL_FALSE;
    GLint blendSrc = 0, blendDst = 0;
    GLint texture = 0;   // texture mode only
    bool plain = false;  // texture mode: every draw's colour uniforms neutral (texel unchanged)

    bool operator==(const BatchKey& o) const {
        return mode == o.mode && blendOn == o.blendOn && blendSrc == o.blendSrc &&
               blendDst == o.blendDst && texture == o.texture && plain == o.plain;
    }
};

// Per-vertex floats of a stream: mode 1 x y z w r g b a; mode 2 x y z w u v, the texture offset
// (2), then the colour scale (4) and shift (3) that stand for the tint, blend colour and
// transparency. The offset is added per fragment as the texture program adds it, so merged draws
// sample the very texels separate ones do.
constexpr size_t kColourStride = 8;
constexpr size_t kTextureStride = 15;

// The merged textured draws' programs: the texture program's arithmetic with its colour uniforms
// taken from the vertices (built with ZK_COLOURED), or, for draws whose colour uniforms are all
// neutral, the texels as they are. P and V are the texture program's, the world matrix identity.
// Draws without an offset skip its addition (built with ZK_UNSHIFTED): adding 0 changes no
// coordinate, and a software renderer pays per fragment for the attribute and the sum.
const char* const kColouredDefine = "#define ZK_COLOURED\n";
const char* const kUnshiftedDefine = "#define ZK_UNSHIFTED\n";
const char* const kStreamVertexSource =
    "uniform mat4 uPMatrix;\n"
    "uniform mat4 uVMatrix;\n"
    "uniform mat4 uWorldMatrix;\n"
    "attribute vec4 aPosition;\n"
    "attribute vec2 aTextureCoordinate;\n"
    "varying vec2 vTextureCoordinate;\n"
    "#ifndef ZK_UNSHIFTED\n"
    "attribute vec2 aTextureOffset;\n"
    "varying vec2 vTextureOffset;\n"
    "#endif\n"
    "#ifdef ZK_COLOURED\n"
    "attribute vec4 aColorScale;\n"
    "attribute vec3 aColorShift;\n"
    "varying vec4 vColorScale;\n"
    "varying vec3 vColorShift;\n"
    "#endif\n"
    "void main()\n"
    "{\n"
    "    vTextureCoordinate = aTextureCoordinate;\n"
    "#ifndef ZK_UNSHIFTED\n"
    "    vTextureOffset = aTextureOffset;\n"
    "#endif\n"
    "#ifdef ZK_COLOURED\n"
    "    vColorScale = aColorScale;\n"
    "    vColorShift = aColorShift;\n"
    "#endif\n"
    "    gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;\n"
    "}\n";
const char* const kStreamFragmentSource =
    "uniform sampler2D uTexture;\n"
    "varying vec2 vTextureCoordinate;\n"
    "#ifndef ZK_UNSHIFTED\n"
    "varying vec2 vTextureOffset;\n"
    "#endif\n"
    "#ifdef ZK_COLOURED\n"
    "varying vec4 vColorScale;\n"
    "varying vec3 vColorShift;\n"
    "#endif\n"
    "void main()\n"
    "{\n"
    "    vec2 offsetTexCoord = vTextureCoordinate;\n"
    "#ifndef ZK_UNSHIFTED\n"
    "    offsetTexCoord.x += vTextureOffset.x;\n"
    "    offsetTexCoord.y += vTextureOffset.y;\n"
    "#endif\n"
    "    if(offsetTexCoord.x > 1.0)\n"
    "        offsetTexCoord.x -= 1.0;\n"
    "    if(offsetTexCoord.y > 1.0)\n"
    "        offsetTexCoord.y -= 1.0;\n"
    "    vec4 texel = texture2D(uTexture, offsetTexCoord);\n"
    "#ifdef ZK_COLOURED\n"
    "    gl_FragColor.xyz = texel.xyz * vColorScale.xyz + vColorShift;\n"
    "    gl_FragColor.w = texel.w * vColorScale.w;\n"
    "#else\n"
    "    gl_FragColor = texel;\n"
    "#endif\n"
    "}\n";
// The merged colour draws' program: the colour program with its neutral uniforms (no blend colour,
// tint and transparency 1) leaves the vertex colour as it is, (c * 1 + 0) * 1, so the colour is
// written straight; the vertices are placed by the colour program's own source.
const char* const kColourStreamFragmentSource =
    "varying vec4 vColor;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vColor;\n"
    "}\n";
enum StreamAttrib : GLuint { kAttribPosition = 0, kAttribCoord = 1, kAttribOffset = 2, kAttribScale = 3, kAttribShift = 4 };

struct StreamProgram {
    GLuint program = 0;
    bool failed = false;  // did not build: textured draws go unmerged
    GLint projLoc = -1, viewLoc = -1;
    float proj[16] = {}, view[16] = {};  // what it holds; linking zeroes every uniform
};

struct BatchState {
    std::unordered_map<unsigned int, MeshCopy> meshes;  // by the name of the position buffer
    BatchKey key;
    std::vector<float> stream;
    size_t vertexCount = 0;
    bool unshifted = true;  // texture mode: every pending draw's offset is (0, 0)
    StreamProgram textured;
    StreamProgram plain;
    StreamProgram texturedUnshifted;
    StreamProgram plainUnshifted;
    StreamProgram colour;
};
BatchState sBatch;

StreamProgram& TexturedProgram(bool plain, bool unshifted) {
    if (unshifted) return plain ? sBatch.plainUnshifted : sBatch.texturedUnshifted;
    return plain ? sBatch.plain : sBatch.textured;
}

bool Compiled(GLuint shader, const char* prefix, const char* source) {
    const char* texts[2] = {prefix, source};
    glShaderSource(shader, 2, texts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

// Built at the first merge that needs it; on failure merging of textured draws is off for good,
// and colour streams are drawn by the colour program itself.
bool EnsureStreamProgram(StreamProgram& sp, bool coloured, bool colourMode = false, bool unshifted = false) {
    if (sp.program != 0 || sp.failed) return sp.program != 0;
    const GLuint vs = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
    const std::string defines = std::string(coloured ? kColouredDefine : "") + (unshifted ? kUnshiftedDefine : "");
    const char* prefix = defines.c_str();
    const bool compiled = colourMode ? Compiled(vs, "", ZKGfxColourVertexSource()) && Compiled(fs, "", kColourStreamFragmentSource)
                                     : Compiled(vs, prefix, kStreamVertexSource) && Compiled(fs, prefix, kStreamFragmentSource);
    GLint linked = GL_FALSE;
    GLuint program = 0;
    if (compiled) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, kAttribPosition, "aPosition");
        glBindAttribLocation(program, kAttribCoord, colourMode ? "aColor" : "aTextureCoordinate");
        glBindAttribLocation(program, kAttribOffset, "aTextureOffset");
        // Unused names are ignored by the plain program.
        glBindAttribLocation(program, kAttribScale, "aColorScale");
        glBindAttribLocation(program, kAttribShift, "aColorShift");
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (linked != GL_TRUE) {
        if (!colourMode && !unshifted) std::printf("gfx: the merged-draw program did not build; textured draws go one by one\n");
        if (program != 0) glDeleteProgram(program);
        sp.failed = true;
        return false;
    }
    sp.program = program;
    sp.projLoc = glGetUniformLocation(program, "uPMatrix");
    sp.viewLoc = glGetUniformLocation(program, "uVMatrix");
    // Sampler on unit 0 and the world matrix at identity, once: nothing else changes them.
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniformMatrix4fv(glGetUniformLocation(program, "uWorldMatrix"), 1, GL_FALSE, kIdentity);
    glUseProgram(GLuint(current));
    return true;
}

// The blend state a draw needs. An alpha-blended textured draw whose image is fully opaque and
// whose tint alpha and transparency are 1 writes its source colour unchanged (source alpha 1
// gives src * 1 + dst * 0), so it is drawn unblended: the same pixels for less work.
bool EffectiveBlend(const ZKGfxProgramState& ps, BatchKey& k) {
    if (k.mode == ZK_RENDER_MODE_TEXTURE && k.blendOn && k.blendSrc == GL_SRC_ALPHA &&
        k.blendDst == GL_ONE_MINUS_SRC_ALPHA && k.texture != 0 && ps.tint[3] == 1.0f &&
        ps.transparency == 1.0f && ZKGfxTextureIsOpaque(GLuint(k.texture))) {
        k.blendOn = GL_FALSE;
        k.blendSrc = k.blendDst = 0;
        return true;
    }
    return false;
}

// The GL's own view of blending and binding: callers may have changed them directly.
// The GL's blending as it stands.
void CurrentBlend(GLboolean& on, GLint& src, GLint& dst) {
    on = glIsEnabled(GL_BLEND);
    src = dst = 0;
    if (on) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &src);
        glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    }
}

BatchKey CurrentKey(const ZKGfxProgramState& ps, bool effective) {
    BatchKey k;
    k.mode = gZKRenderMode;
    CurrentBlend(k.blendOn, k.blendSrc, k.blendDst);
    if (k.mode == ZK_RENDER_MODE_TEXTURE) glGetIntegerv(GL_TEXTURE_BINDING_2D, &k.texture);
    if (effective && EffectiveBlend(ps, k)) ++gZKGfxCounters.unblendedDraws;
    return k;
}

void Uniform4(int location, const float* want, const float* have) {
    if (location >= 0 && std::memcmp(want, have, 4 * sizeof(float)) != 0) {
        glUniform4fv(location, 1, want);
    }
}

void Uniform1(int location, const float* want, const float* have) {
    if (location >= 0 && std::memcmp(want, have, sizeof(float)) != 0) glUniform1f(location, *want);
}

// Puts the colour stream's neutral uniforms on the colour program (forward) or the callers'
// values back.
void SwapUniforms(const ZKGfxProgramState& ps, bool forward) {
    const float* tint = kWhite;
    const float* blend = kNoBlend;
    const float* transparency = &kOne;
    if (forward) {
        if (ps.worldLoc >= 0 && std::memcmp(ps.world, kIdentity, sizeof kIdentity) != 0) {
            glUniformMatrix4fv(ps.worldLoc, 1, GL_FALSE, kIdentity);
        }
        if (ps.offsetLoc >= 0 && std::memcmp(ps.offset, kZeroOffset, sizeof kZeroOffset) != 0) {
            glUniform2f(ps.offsetLoc, 0.0f, 0.0f);
        }
        Uniform4(ps.tintLoc, tint, ps.tint);
        Uniform4(ps.blendLoc, blend, ps.blend);
        Uniform1(ps.transparencyLoc, transparency, &ps.transparency);
    } else {
        if (ps.worldLoc >= 0 && std::memcmp(ps.world, kIdentity, sizeof kIdentity) != 0) {
            glUniformMatrix4fv(ps.worldLoc, 1, GL_FALSE, ps.world);
        }
        if (ps.offsetLoc >= 0 && std::memcmp(ps.offset, kZeroOffset, sizeof kZeroOffset) != 0) {
            glUniform2f(ps.offsetLoc, ps.offset[0], ps.offset[1]);
        }
        Uniform4(ps.tintLoc, ps.tint, tint);
        Uniform4(ps.blendLoc, ps.blend, blend);
        Uniform1(ps.transparencyLoc, &ps.transparency, transparency);
    }
}

void SetBlend(GLboolean on, GLint src, GLint dst) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GLenum(src), GLenum(dst));
    } else {
        glDisable(GL_BLEND);
    }
}

}  // namespace

bool ZKGfxBatchPending() { return sBatch.vertexCount > 0; }

bool ZKGfxBatchPendingTextured() {
    return sBatch.vertexCount > 0 && sBatch.key.mode == ZK_RENDER_MODE_TEXTURE;
}

namespace {

// What the stream program will need of the caller's projection or view matrix: the caller's own
// value, or what the stream program holds when the caller has no such uniform.
void CallerMatrix(GLuint callerProgram, const char* name, const float* held, float* out) {
    const GLint from = glGetUniformLocation(callerProgram, name);
    if (from >= 0) {
        glGetUniformfv(callerProgram, from, out);
    } else {
        std::memcpy(out, held, 16 * sizeof(float));
    }
}

// Pending draws reach the GL, or, while a kept layer is being drawn and mayKeep is true, wait in
// it: a stream carries every state it is drawn with.
void FlushPending(bool mayKeep) {
    if (sBatch.vertexCount == 0) return;
    const BatchKey& key = sBatch.key;
    // Render-mode changes flush first, so the batch's program is the current one.
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps == nullptr || gZKRenderMode != key.mode) {
        sBatch.stream.clear();
        sBatch.vertexCount = 0;
        return;
    }
    const bool textured = key.mode == ZK_RENDER_MODE_TEXTURE;
    const bool unshifted = textured && sBatch.unshifted &&
                           EnsureStreamProgram(TexturedProgram(key.plain, true), !key.plain, false, true);
    const StreamProgram& sp = TexturedProgram(key.plain, unshifted);
    ZKGfxStreamHead head;
    head.mode = key.mode;
    head.blendOn = key.blendOn;
    head.blendSrc = key.blendSrc;
    head.blendDst = key.blendDst;
    head.texture = key.texture;
    head.plain = key.plain;
    head.unshifted = unshifted;
    const bool keep = mayKeep && ZKGfxLayerRecording();
    const bool colourProgram = !textured && EnsureStreamProgram(sBatch.colour, false, true);
    if (textured || keep || colourProgram) {
        GLint callerProgram = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &callerProgram);
        CallerMatrix(GLuint(callerProgram), "uPMatrix", textured ? sp.proj : kIdentity, head.proj);
        CallerMatrix(GLuint(callerProgram), "uVMatrix", textured ? sp.view : kIdentity, head.view);
        head.hasMatrices = true;
    }
    if (keep) {
        ZKGfxLayerKeep(head, std::move(sBatch.stream), sBatch.vertexCount);
        sBatch.stream = std::vector<float>();
    } else {
        ZKGfxDrawStream(head, sBatch.stream.data(), sBatch.vertexCount);
    }
    sBatch.stream.clear();
    sBatch.vertexCount = 0;
}

// The stream's projection and view onto its program, where they are not there already.
void UploadMatrices(StreamProgram& sp, const ZKGfxStreamHead& head) {
    if (std::memcmp(sp.proj, head.proj, sizeof sp.proj) != 0) {
        std::memcpy(sp.proj, head.proj, sizeof sp.proj);
        glUniformMatrix4fv(sp.projLoc, 1, GL_FALSE, sp.proj);
    }
    if (std::memcmp(sp.view, head.view, sizeof sp.view) != 0) {
        std::memcpy(sp.view, head.view, sizeof sp.view);
        glUniformMatrix4fv(sp.viewLoc, 1, GL_FALSE, sp.view);
    }
}

void BlendFor(const ZKGfxStreamHead& head, GLboolean& on, GLint& src, GLint& dst, bool& moved) {
    CurrentBlend(on, src, dst);
    moved = on != head.blendOn || (head.blendOn && (src != head.blendSrc || dst != head.blendDst));
    if (moved) SetBlend(head.blendOn, head.blendSrc, head.blendDst);
}

// The colour program with neutral uniforms and the stream's matrices, then everything put back.
void DrawColourStreamOnColourProgram(const ZKGfxStreamHead& head, const float* data, size_t vertexCount) {
    ZKGfxProgramState* ps = ZKGfxProgramOf(ZK_RENDER_MODE_COLOR);
    const GLuint program = gZKShaderPrograms[ZK_RENDER_MODE_COLOR];
    if (ps == nullptr || program == 0) return;
    GLboolean blendOn = GL_FALSE;
    GLint blendSrc = 0, blendDst = 0, callerProgram = 0;
    bool blendMoved = false;
    BlendFor(head, blendOn, blendSrc, blendDst, blendMoved);
    glGetIntegerv(GL_CURRENT_PROGRAM, &callerProgram);
    if (GLuint(callerProgram) != program) glUseProgram(program);
    GLint locations[2] = {-1, -1};
    if (head.hasMatrices) {
        locations[0] = glGetUniformLocation(program, "uPMatrix");
        locations[1] = glGetUniformLocation(program, "uVMatrix");
    }
    const float* wanted[2] = {head.proj, head.view};
    float held[2][16];
    bool moved[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (locations[i] < 0) continue;
        glGetUniformfv(program, locations[i], held[i]);
        moved[i] = std::memcmp(held[i], wanted[i], sizeof held[i]) != 0;
        if (moved[i]) glUniformMatrix4fv(locations[i], 1, GL_FALSE, wanted[i]);
    }
    SwapUniforms(*ps, true);

    // Vertices from client memory: the driver copies them into fresh storage, where refilling
    // one buffer object would have to wait until the GPU is done with its last contents.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = GLsizei(kColourStride * sizeof(float));
    const GLuint position = GLuint(ps->positionAttrib);
    const GLuint second = GLuint(ps->colorAttrib);
    glEnableVertexAttribArray(position);
    glVertexAttribPointer(position, 4, GL_FLOAT, GL_FALSE, stride, data);
    glEnableVertexAttribArray(second);
    glVertexAttribPointer(second, 4, GL_FLOAT, GL_FALSE, stride, data + 4);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertexCount));
    glDisableVertexAttribArray(second);
    glDisableVertexAttribArray(position);
    SwapUniforms(*ps, false);
    ++gZKGfxCounters.drawCalls;

    for (int i = 0; i < 2; ++i) {
        if (moved[i]) glUniformMatrix4fv(locations[i], 1, GL_FALSE, held[i]);
    }
    if (GLuint(callerProgram) != program) glUseProgram(GLuint(callerProgram));
    if (blendMoved) SetBlend(blendOn, blendSrc, blendDst);
}

// The stream program with its vertex colours; the GL's program, binding and blending put back.
void DrawColourStream(const ZKGfxStreamHead& head, const float* data, size_t vertexCount) {
    StreamProgram& sp = sBatch.colour;
    if (!head.hasMatrices || !EnsureStreamProgram(sp, false, true)) {
        DrawColourStreamOnColourProgram(head, data, vertexCount);
        return;
    }
    GLboolean blendOn = GL_FALSE;
    GLint blendSrc = 0, blendDst = 0, callerProgram = 0;
    bool blendMoved = false;
    BlendFor(head, blendOn, blendSrc, blendDst, blendMoved);
    glGetIntegerv(GL_CURRENT_PROGRAM, &callerProgram);
    glUseProgram(sp.program);
    UploadMatrices(sp, head);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = GLsizei(kColourStride * sizeof(float));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 4, GL_FLOAT, GL_FALSE, stride, data);
    glEnableVertexAttribArray(kAttribCoord);
    glVertexAttribPointer(kAttribCoord, 4, GL_FLOAT, GL_FALSE, stride, data + 4);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertexCount));
    glDisableVertexAttribArray(kAttribCoord);
    glDisableVertexAttribArray(kAttribPosition);
    glUseProgram(GLuint(callerProgram));
    ++gZKGfxCounters.drawCalls;
    if (blendMoved) SetBlend(blendOn, blendSrc, blendDst);
}

void DrawTexturedStream(const ZKGfxStreamHead& head, const float* data, size_t vertexCount) {
    StreamProgram& sp = TexturedProgram(head.plain, head.unshifted);
    if (sp.program == 0) return;
    GLboolean blendOn = GL_FALSE;
    GLint blendSrc = 0, blendDst = 0, texture = 0, callerProgram = 0;
    bool blendMoved = false;
    BlendFor(head, blendOn, blendSrc, blendDst, blendMoved);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_CURRENT_PROGRAM, &callerProgram);
    if (texture != head.texture) glBindTexture(GL_TEXTURE_2D, GLuint(head.texture));
    glUseProgram(sp.program);
    UploadMatrices(sp, head);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = GLsizei(kTextureStride * sizeof(float));
    const GLuint attribs[5] = {kAttribPosition, kAttribCoord, kAttribOffset, kAttribScale, kAttribShift};
    const GLint sizes[5] = {4, 2, 2, 4, 3};
    const int used = head.plain ? 3 : 5;
    size_t offset = 0;
    for (int i = 0; i < used; ++i) {
        if (!(head.unshifted && attribs[i] == kAttribOffset)) {
            glEnableVertexAttribArray(attribs[i]);
            glVertexAttribPointer(attribs[i], sizes[i], GL_FLOAT, GL_FALSE, stride, data + offset);
        }
        offset += size_t(sizes[i]);
    }
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertexCount));
    for (int i = 0; i < used; ++i) {
        if (!(head.unshifted && attribs[i] == kAttribOffset)) glDisableVertexAttribArray(attribs[i]);
    }
    glUseProgram(GLuint(callerProgram));
    ++gZKGfxCounters.drawCalls;

    if (texture != head.texture) glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    if (blendMoved) SetBlend(blendOn, blendSrc, blendDst);
}

}  // namespace

void ZKGfxDrawStream(const ZKGfxStreamHead& head, const float* data, size_t vertexCount) {
    if (vertexCount == 0) return;
    if (head.mode == ZK_RENDER_MODE_TEXTURE) {
        DrawTexturedStream(head, data, vertexCount);
    } else if (head.mode == ZK_RENDER_MODE_COLOR) {
        DrawColourStream(head, data, vertexCount);
    }
}

size_t ZKGfxStreamStride(const ZKGfxStreamHead& head) {
    return head.mode == ZK_RENDER_MODE_TEXTURE ? kTextureStride : kColourStride;
}

void ZKGfxFlush() {
    // Everything reaches the GL: a kept layer being drawn goes first, as it came first.
    if (ZKGfxLayerRecording()) ZKGfxLayerSpill();
    FlushPending(false);
}

void ZKGfxFlushBatch() { FlushPending(true); }

bool ZKGfxBatchMeshDraw(const ZKGfxVertexList* pMesh) {
    if (!gZKGfxBatching) return false;
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps == nullptr || pMesh->buffers[0] == 0) return false;
    auto found = sBatch.meshes.find(pMesh->buffers[0]);
    if (found == sBatch.meshes.end()) return false;
    const MeshCopy& mesh = found->second;
    const size_t count = mesh.positions.size() / 3;
    if (count == 0 || count != pMesh->vertexCount) return count == 0 && pMesh->vertexCount == 0;
    const bool textured = gZKRenderMode == ZK_RENDER_MODE_TEXTURE;
    const float* tint = ps->tint;
    const float* blend = ps->blend;
    const float keep = 1.0f - blend[3];
    const float alpha = ps->transparency * tint[3];
    // The texture program's (texel * (1 - w) + blend * w) * tint as texel * scale + shift;
    // with no blend colour (w = 0) that is texel * tint + 0, the same arithmetic.
    const float scale[4] = {keep * tint[0], keep * tint[1], keep * tint[2], alpha};
    const float shift[3] = {blend[0] * blend[3] * tint[0], blend[1] * blend[3] * tint[1],
                            blend[2] * blend[3] * tint[2]};
    const bool plain = textured && scale[0] == 1.0f && scale[1] == 1.0f && scale[2] == 1.0f &&
                       scale[3] == 1.0f && shift[0] == 0.0f && shift[1] == 0.0f && shift[2] == 0.0f;
    // Textures repeat: an offset of one whole turn (what a one-cell image gets from an animation
    // cell past 0) is the coordinate itself, so its stream is the one of no offset.
    const float du = ps->offset[0] == 1.0f ? 0.0f : ps->offset[0];
    const float dv = ps->offset[1] == 1.0f ? 0.0f : ps->offset[1];
    if (textured && !EnsureStreamProgram(TexturedProgram(plain, false), !plain)) {
        return false;
    }

    BatchKey key = CurrentKey(*ps, true);
    key.plain = plain;
    if (sBatch.vertexCount > 0 && (!(key == sBatch.key) || sBatch.vertexCount + count > kMaxStreamVertices)) {
        ZKGfxFlushBatch();
    }
    if (sBatch.vertexCount == 0) {
        sBatch.key = key;
        sBatch.unshifted = true;
    }
    sBatch.unshifted = sBatch.unshifted && du == 0.0f && dv == 0.0f;

    const float* w = ps->world;
    const size_t first = sBatch.stream.size();
    sBatch.stream.resize(first + count * (textured ? kTextureStride : kColourStride));
    float* out = sBatch.stream.data() + first;
    const float* p = mesh.positions.data();
    if (textured) {
        const float* uv = mesh.coords.data();
        for (size_t i = 0; i < count; ++i, p += 3, uv += 2, out += kTextureStride) {
            out[0] = w[0] * p[0] + w[4] * p[1] + w[8] * p[2] + w[12];
            out[1] = w[1] * p[0] + w[5] * p[1] + w[9] * p[2] + w[13];
            out[2] = w[2] * p[0] + w[6] * p[1] + w[10] * p[2] + w[14];
            out[3] = w[3] * p[0] + w[7] * p[1] + w[11] * p[2] + w[15];
            out[4] = uv[0];
            out[5] = uv[1];
            out[6] = du;
            out[7] = dv;
            std::memcpy(out + 8, scale, sizeof scale);
            std::memcpy(out + 12, shift, sizeof shift);
        }
    } else {
        // The colour program's formula, worked per vertex; it is linear in the vertex colour,
        // so interpolating the result gives what the fragments would have computed.
        const float* c = mesh.colors.data();
        for (size_t i = 0; i < count; ++i, p += 3, c += 4, out += kColourStride) {
            out[0] = w[0] * p[0] + w[4] * p[1] + w[8] * p[2] + w[12];
            out[1] = w[1] * p[0] + w[5] * p[1] + w[9] * p[2] + w[13];
            out[2] = w[2] * p[0] + w[6] * p[1] + w[10] * p[2] + w[14];
            out[3] = w[3] * p[0] + w[7] * p[1] + w[11] * p[2] + w[15];
            out[4] = (c[0] * keep + blend[0] * blend[3]) * tint[0];
            out[5] = (c[1] * keep + blend[1] * blend[3]) * tint[1];
            out[6] = (c[2] * keep + blend[2] * blend[3]) * tint[2];
            out[7] = c[3] * alpha;
        }
    }
    sBatch.vertexCount += count;
    return true;
}

void ZKGfxBatchRememberMesh(const ZKGfxVertexList* pMesh, std::vector<float> positions,
                            std::vector<float> colors, std::vector<float> coords) {
    if (pMesh == nullptr || pMesh->buffers == nullptr || pMesh->buffers[0] == 0) return;
    MeshCopy& copy = sBatch.meshes[pMesh->buffers[0]];
    copy.positions = std::move(positions);
    copy.colors = std::move(colors);
    copy.coords = std::move(coords);
}

void ZKGfxBatchForgetMesh(const ZKGfxVertexList* pMesh) {
    if (pMesh == nullptr || pMesh->buffers == nullptr || pMesh->buffers[0] == 0) return;
    sBatch.meshes.erase(pMesh->buffers[0]);
}

void ZKGfxBatchShutdown() {
    ZKGfxFlush();
    sBatch.meshes.clear();
    for (StreamProgram* sp : {&sBatch.textured, &sBatch.plain, &sBatch.texturedUnshifted, &sBatch.plainUnshifted,
                              &sBatch.colour}) {
        if (sp->program != 0) glDeleteProgram(sp->program);
        *sp = StreamProgram{};
    }
}
