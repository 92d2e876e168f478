// ZKGraphicsBatch.cpp -- merges consecutive mesh draws of the same GL state into one draw call.
//
// Under a software renderer each draw call costs several microseconds while transforming a
// quad on the CPU costs nanoseconds. So triangle draws are transformed here by their world
// matrix (and, in colour mode, coloured by their tint, blend colour and transparency; in
// texture mode shifted by their texture offset) into one vertex stream, and drawn with an
// identity world matrix and neutral uniforms when the state the GL would need changes.
#include <GL/glew.h>

#include <cstring>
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
    // Texture mode only: the colour uniforms cannot travel in the vertices there.
    GLint texture = 0;
    float tint[4] = {};
    float blend[4] = {};
    float transparency = 0.0f;

    bool operator==(const BatchKey& o) const {
        return mode == o.mode && blendOn == o.blendOn && blendSrc == o.blendSrc &&
               blendDst == o.blendDst && texture == o.texture &&
               std::memcmp(tint, o.tint, sizeof tint) == 0 &&
               std::memcmp(blend, o.blend, sizeof blend) == 0 &&
               std::memcmp(&transparency, &o.transparency, sizeof transparency) == 0;
    }
};

struct BatchState {
    std::unordered_map<unsigned int, MeshCopy> meshes;  // by the name of the position buffer
    BatchKey key;
    std::vector<float> stream;  // mode 1: x y z w r g b a; mode 2: x y z w u v
    size_t vertexCount = 0;
};
BatchState sBatch;

// The GL's own view of blending and binding: callers may have changed them directly.
BatchKey CurrentKey(const ZKGfxProgramState& ps) {
    BatchKey k;
    k.mode = gZKRenderMode;
    k.blendOn = glIsEnabled(GL_BLEND);
    if (k.blendOn) {
        glGetIntegerv(GL_BLEND_SRC_RGB, &k.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &k.blendDst);
    }
    if (k.mode == ZK_RENDER_MODE_TEXTURE) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &k.texture);
        std::memcpy(k.tint, ps.tint, sizeof k.tint);
        std::memcpy(k.blend, ps.blend, sizeof k.blend);
        k.transparency = ps.transparency;
    }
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

// Puts the batch's uniforms on the program (forward) or the callers' values back.
void SwapUniforms(const ZKGfxProgramState& ps, const BatchKey& key, bool forward) {
    const bool textured = key.mode == ZK_RENDER_MODE_TEXTURE;
    const float* tint = textured ? key.tint : kWhite;
    const float* blend = textured ? key.blend : kNoBlend;
    const float* transparency = textured ? &key.transparency : &kOne;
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

void ZKGfxFlush() {
    if (sBatch.vertexCount == 0) return;
    const BatchKey& key = sBatch.key;
    // Render-mode changes flush first, so the batch's program is the current one.
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps == nullptr || gZKRenderMode != key.mode) {
        sBatch.stream.clear();
        sBatch.vertexCount = 0;
        return;
    }
    const BatchKey now = CurrentKey(*ps);
    const bool blendMoved =
        now.blendOn != key.blendOn || (key.blendOn && (now.blendSrc != key.blendSrc || now.blendDst != key.blendDst));
    const bool textureMoved = key.mode == ZK_RENDER_MODE_TEXTURE && now.texture != key.texture;
    if (blendMoved) SetBlend(key.blendOn, key.blendSrc, key.blendDst);
    if (textureMoved) glBindTexture(GL_TEXTURE_2D, GLuint(key.texture));
    SwapUniforms(*ps, key, true);

    // Vertices from client memory: the driver copies them into fresh storage, where refilling
    // one buffer object would have to wait until the GPU is done with its last contents.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const bool textured = key.mode == ZK_RENDER_MODE_TEXTURE;
    const GLsizei stride = GLsizei((textured ? 6 : 8) * sizeof(float));
    const GLuint position = GLuint(ps->positionAttrib);
    const GLuint second = GLuint(textured ? ps->coordAttrib : ps->colorAttrib);
    const float* data = sBatch.stream.data();
    glEnableVertexAttribArray(position);
    glVertexAttribPointer(position, 4, GL_FLOAT, GL_FALSE, stride, data);
    glEnableVertexAttribArray(second);
    glVertexAttribPointer(second, textured ? 2 : 4, GL_FLOAT, GL_FALSE, stride, data + 4);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(sBatch.vertexCount));
    ++gZKGfxCounters.drawCalls;
    glDisableVertexAttribArray(second);
    glDisableVertexAttribArray(position);

    SwapUniforms(*ps, key, false);
    if (textureMoved) glBindTexture(GL_TEXTURE_2D, GLuint(now.texture));
    if (blendMoved) SetBlend(now.blendOn, now.blendSrc, now.blendDst);
    sBatch.stream.clear();
    sBatch.vertexCount = 0;
}

bool ZKGfxBatchMeshDraw(const ZKGfxVertexList* pMesh) {
    if (!gZKGfxBatching) return false;
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    if (ps == nullptr || pMesh->buffers[0] == 0) return false;
    auto found = sBatch.meshes.find(pMesh->buffers[0]);
    if (found == sBatch.meshes.end()) return false;
    const MeshCopy& mesh = found->second;
    const size_t count = mesh.positions.size() / 3;
    if (count == 0 || count != pMesh->vertexCount) return count == 0 && pMesh->vertexCount == 0;

    const BatchKey key = CurrentKey(*ps);
    if (sBatch.vertexCount > 0 && (!(key == sBatch.key) || sBatch.vertexCount + count > kMaxStreamVertices)) {
        ZKGfxFlush();
    }
    if (sBatch.vertexCount == 0) sBatch.key = key;

    const float* w = ps->world;
    const bool textured = key.mode == ZK_RENDER_MODE_TEXTURE;
    const size_t first = sBatch.stream.size();
    sBatch.stream.resize(first + count * (textured ? 6 : 8));
    float* out = sBatch.stream.data() + first;
    const float* p = mesh.positions.data();
    if (textured) {
        const float* uv = mesh.coords.data();
        const float du = ps->offset[0], dv = ps->offset[1];
        for (size_t i = 0; i < count; ++i, p += 3, uv += 2, out += 6) {
            out[0] = w[0] * p[0] + w[4] * p[1] + w[8] * p[2] + w[12];
            out[1] = w[1] * p[0] + w[5] * p[1] + w[9] * p[2] + w[13];
            out[2] = w[2] * p[0] + w[6] * p[1] + w[10] * p[2] + w[14];
            out[3] = w[3] * p[0] + w[7] * p[1] + w[11] * p[2] + w[15];
            out[4] = uv[0] + du;
            out[5] = uv[1] + dv;
        }
    } else {
        // The colour program's formula, worked per vertex; it is linear in the vertex colour,
        // so interpolating the result gives what the fragments would have computed.
        const float* c = mesh.colors.data();
        const float* tint = ps->tint;
        const float* blend = ps->blend;
        const float keep = 1.0f - blend[3];
        const float alpha = ps->transparency * tint[3];
        for (size_t i = 0; i < count; ++i, p += 3, c += 4, out += 8) {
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
}
