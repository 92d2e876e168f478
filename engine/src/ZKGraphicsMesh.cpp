// ZKGraphicsMesh.cpp -- the pending vertex list, static meshes and the immediate line.
#include "ZKGl.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Gathers vertices in a fixed array, turns them into static GL buffers, and draws or frees those
// meshes; a single line can also be drawn straight from client memory. Triangles and single
// vertices are checked for room and appended, and ending a mesh splits the list into one buffer
// per attribute and empties it. The list is file-wide state, so only one mesh can be gathered at a
// time. Drawing offers triangle lists to the batch first and flushes the batch before anything it
// draws itself. In headless mode, ending and freeing a mesh go to the ZKHeadless functions and
// nothing is drawn here.
ZKGfxVertex sPending[ZK_GFX_MAX_PENDING_VERTICES];
unsigned int sPendingCount = 0;
// The overflow message is said once per filling of the list, not once per refused call.
bool sOverflowReported = false;

bool RoomFor(unsigned int count) {
    // A list that becomes exactly full is still accepted: with three slots left, a request for 3
    // passes and the next one is refused.
    if (sPendingCount + count <= ZK_GFX_MAX_PENDING_VERTICES) return true;
    if (!sOverflowReported) {
        std::printf("gfx: pending vertex list full (%u vertices); further vertices are dropped\n",
                    ZK_GFX_MAX_PENDING_VERTICES);
        sOverflowReported = true;
    }
    return false;
}

// Does no bounds check itself, so the caller must first have had RoomFor accept the full number of
// vertices. The z coordinate is fixed at 0.
void Append(float x, float y, uint32_t color, float u, float v) {
    sPending[sPendingCount++] = ZKGfxVertex{x, y, 0.0f, color, u, v};
}

// The flag goes back with the count, so the next filling can report its own overflow.
void ClearPending() {
    sPendingCount = 0;
    sOverflowReported = false;
}

// An empty vector gives a zero-sized buffer with no source pointer. The array buffer binding is
// left at 0, and glFinish blocks until GL has completed the upload.
void UploadStatic(GLuint buffer, const std::vector<float>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)),
                 data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFinish();
}

}  // namespace

unsigned int ZKGfxPendingVertexCount() { return sPendingCount; }
// Points at the live array: only the first ZKGfxPendingVertexCount entries are current, and
// vertices added after a clear overwrite them.
const ZKGfxVertex* ZKGfxPendingVertices() { return sPending; }

void ZKGfxMeshStart() {}

void ZKGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0,
                 float x1, float y1, uint32_t c1, float u1, float v1,
                 float x2, float y2, uint32_t c2, float u2, float v2) {
    // Room for all three corners is checked before the first is stored, so a triangle is kept or
    // dropped whole; a partial one would shift the grouping of those after it.
    if (!RoomFor(3)) return;
    Append(x0, y0, c0, u0, v0);
    Append(x1, y1, c1, u1, v1);
    Append(x2, y2, c2, u2, v2);
}

void ZKGfxVertexAdd(float x, float y, uint32_t color, float u, float v) {
    if (!RoomFor(1)) return;
    Append(x, y, color, u, v);
}

ZKGfxVertexList* ZKGfxMeshEnd() {
    if (gZKHeadless) return ZKHeadlessMeshEnd();
    ZKGfxVertexList* mesh = new ZKGfxVertexList;
    // Slot 0 holds positions, 1 colours and 2 texture coordinates; ZKGfxMeshDraw relies on this
    // order.
    mesh->buffers = new unsigned int[3]{0, 0, 0};
    glGenBuffers(3, mesh->buffers);
    mesh->vertexCount = sPendingCount;

    std::vector<float> positions, colors, coords;
    positions.reserve(size_t(sPendingCount) * 3);
    colors.reserve(size_t(sPendingCount) * 4);
    coords.reserve(size_t(sPendingCount) * 2);
    for (unsigned int i = 0; i < sPendingCount; ++i) {
        const ZKGfxVertex& v = sPending[i];
        positions.insert(positions.end(), {v.x, v.y, v.z});
        // The packed colour has alpha in the top byte, then red, green, blue, while the buffer
        // wants RGBA: 0x80FF0000 becomes 1, 0, 0, 0.502.
        colors.insert(colors.end(), {float((v.color >> 16) & 0xFFu) / 255.0f,
                                     float((v.color >> 8) & 0xFFu) / 255.0f,
                                     float(v.color & 0xFFu) / 255.0f,
                                     float((v.color >> 24) & 0xFFu) / 255.0f});
        coords.insert(coords.end(), {v.u, v.v});
    }
    UploadStatic(mesh->buffers[0], positions);
    UploadStatic(mesh->buffers[1], colors);
    UploadStatic(mesh->buffers[2], coords);
    ZK_CHECK_GL_ERROR();
    // Hands the arrays over by move, so this must stay after the uploads that read them.
    ZKGfxBatchRememberMesh(mesh, std::move(positions), std::move(colors), std::move(coords));

    ClearPending();
    return mesh;
}

// Triangle lists are merged with their neighbours where the state allows; everything else is
// drawn at once, after whatever is pending.
void ZKGfxMeshDraw(ZKGfxVertexList* pMesh, unsigned int drawMode) {
    // Indexed directly by drawMode, so the order must match the mode values and the range check
    // must come first.
    static const GLenum kPrimitives[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
    if (drawMode > ZK_MESH_DRAW_TRIANGLES) {
        std::printf("Mesh Draw Mode %u is invalid!\n", drawMode);
        return;
    }
    if (pMesh == nullptr || pMesh->buffers == nullptr || gZKGfxRenderOff || gZKHeadless) return;
    ZKGfxNoteDraw();
    const GLenum primitive = kPrimitives[drawMode];
    if (drawMode == ZK_MESH_DRAW_TRIANGLES && ZKGfxBatchMeshDraw(pMesh)) {
        ++gZKGfxCounters.meshDraws;
        return;
    }
    // Draws still waiting in the batch were issued earlier and must reach GL before this one.
    ZKGfxFlush();
    ++gZKGfxCounters.meshDraws;

    const GLuint position = GLuint(ZKGfxCurrentAttribLocation("aPosition"));
    glEnableVertexAttribArray(position);
    glBindBuffer(GL_ARRAY_BUFFER, pMesh->buffers[0]);
    // With a buffer bound, the null pointer means offset 0 inside it, so the bind has to come
    // first.
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    if (gZKRenderMode == ZK_RENDER_MODE_COLOR) {
        glBindBuffer(GL_ARRAY_BUFFER, pMesh->buffers[1]);
        const GLuint color = GLuint(ZKGfxCurrentAttribLocation("aColor"));
        glEnableVertexAttribArray(color);
        glVertexAttribPointer(color, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(primitive, 0, GLsizei(pMesh->vertexCount));
        ++gZKGfxCounters.drawCalls;
        glDisableVertexAttribArray(color);
    } else if (gZKRenderMode == ZK_RENDER_MODE_TEXTURE) {
        glBindBuffer(GL_ARRAY_BUFFER, pMesh->buffers[2]);
        const GLuint coord = GLuint(ZKGfxCurrentAttribLocation("aTextureCoordinate"));
        glEnableVertexAttribArray(coord);
        glVertexAttribPointer(coord, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDrawArrays(primitive, 0, GLsizei(pMesh->vertexCount));
        ++gZKGfxCounters.drawCalls;
        glDisableVertexAttribArray(coord);
    }

    glDisableVertexAttribArray(position);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ZKGfxMeshFree(ZKGfxVertexList* pMesh) {
    if (gZKHeadless) return ZKHeadlessMeshFree(pMesh);
    if (pMesh == nullptr) return;
    if (pMesh->buffers != nullptr) {
        // Done while the buffer names are still valid; GL may give deleted names to new buffers.
        ZKGfxBatchForgetMesh(pMesh);
        glDeleteBuffers(3, pMesh->buffers);
        delete[] pMesh->buffers;
    }
    delete pMesh;
}

void ZKGfxTriListInitialize(ZKGfxVertexList* pMesh) {
    if (pMesh == nullptr) return;
    // Zero names no buffer object, and glDeleteBuffers ignores zeros.
    pMesh->buffers = new unsigned int[3]{0, 0, 0};
}

void ZKGfxReset() { ClearPending(); }

void ZKGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0,
               float x1, float y1, float z1, float r1, float g1, float b1, float a1) {
    // These locals outlive the draw, and glDrawArrays reads client memory before it returns, so no
    // buffer is needed.
    const float positions[6] = {x0, y0, z0, x1, y1, z1};
    const float colors[8] = {r0, g0, b0, a0, r1, g1, b1, a1};
    if (gZKHeadless) return;
    ZKGfxFlush();
    ZKGfxNoteDraw();
    // Client-memory pointers are only read as such with no array buffer bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLuint position = GLuint(ZKGfxCurrentAttribLocation("aPosition"));
    glEnableVertexAttribArray(position);
    glVertexAttribPointer(position, 3, GL_FLOAT, GL_FALSE, 0, positions);
    if (gZKRenderMode == ZK_RENDER_MODE_COLOR) {
        const GLuint color = GLuint(ZKGfxCurrentAttribLocation("aColor"));
        glEnableVertexAttribArray(color);
        glVertexAttribPointer(color, 4, GL_FLOAT, GL_FALSE, 0, colors);
        glDrawArrays(GL_LINES, 0, 2);
        glDisableVertexAttribArray(color);
    }
    glDisableVertexAttribArray(position);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
