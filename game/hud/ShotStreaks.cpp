// ShotStreaks.cpp -- a short streak behind every arrow in flight, built as one mesh per frame.
#include "ShotStreaks.h"

#include <cmath>

#include "Projectile.h"
#include "Tower.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

namespace {

// Draws a fading streak behind each arrow of every tower that has a mesh. For each arrow,
// DrawShotStreaks takes the flight direction, derives the normal and the tail from it, and passes
// them to AddBand for a wide edge band and a narrow core band. All the bands go out in one draw
// call, and with no arrows in flight it returns before touching any render state.
constexpr float kEdgeHalfWidth = 2.2f;
constexpr float kCoreHalfWidth = 0.9f;
// The tail narrows so the streak points the way the arrow flies.
constexpr float kTailNarrowing = 0.35f;

ZKVec2 Direction(const ZKVec2& position, const ZKVec2& target) {
    const float dx = target.x - position.x, dy = target.y - position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Guards the division when the arrow sits exactly on its target.
    if (length <= 0.0f) return ZKVec2{1.0f, 0.0f};
    return ZKVec2{dx / length, dy / length};
}

// Clears only the alpha, so the fade keeps its hue instead of darkening towards black.
uint32_t Transparent(uint32_t colour) { return colour & 0x00FFFFFFu; }

// A tapered band from head to tail, its colour fading from head to tail.
void AddBand(const ZKVec2& head, const ZKVec2& tail, const ZKVec2& normal, float halfWidth, uint32_t headColour,
             uint32_t tailColour) {
    // The normal has length 1, so halfWidth is in world units: 2.2 at the head leaves 0.77 at the
    // tail.
    const float hx = normal.x * halfWidth, hy = normal.y * halfWidth;
    const float tx = hx * kTailNarrowing, ty = hy * kTailNarrowing;
    ZKGfxTriAdd(head.x + hx, head.y + hy, headColour, 0.0f, 0.0f, head.x - hx, head.y - hy, headColour, 0.0f, 0.0f,
                tail.x - tx, tail.y - ty, tailColour, 0.0f, 0.0f);
    ZKGfxTriAdd(head.x + hx, head.y + hy, headColour, 0.0f, 0.0f, tail.x - tx, tail.y - ty, tailColour, 0.0f, 0.0f,
                tail.x + tx, tail.y + ty, tailColour, 0.0f, 0.0f);
}

}  // namespace

ZKVec2 ShotStreakTail(const ZKVec2& position, const ZKVec2& target) {
    const ZKVec2 u = Direction(position, target);
    // From (0, 0) towards (3, 4) the direction is (0.6, 0.8) and the tail lies at (-10.8, -14.4).
    return ZKVec2{position.x - u.x * kShotStreakLength, position.y - u.y * kShotStreakLength};
}

namespace {

// The streaks gathered so far, drawn as one mesh.
void DrawBands() {
    ZKGfxVertexList* mesh = ZKGfxMeshEnd();
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
    ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
    ZKMtx33 identity;
    ZKMtx33Identity(&identity);
    ZKGfxSetTransform(&identity);
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    ZKGfxSetTransparency(1.0f);
    ZKGfxMeshDraw(mesh, ZK_MESH_DRAW_TRIANGLES);
    ZKGfxMeshFree(mesh);
}

// Arrows whose streaks fit the engine's pending vertex list: twelve vertices each.
constexpr int kArrowsPerMesh = static_cast<int>(ZK_GFX_MAX_PENDING_VERTICES / 12u);

}  // namespace

void DrawShotStreaks() {
    int arrows = 0;
    for (auto& tower : gTowers) {
        if (tower->mesh == nullptr) continue;
        for (auto& arrow : tower->projectiles) {
            const ZKVec2 u = Direction(arrow->position, arrow->targetPosition);
            const ZKVec2 normal{-u.y, u.x};
            const ZKVec2 tail = ShotStreakTail(arrow->position, arrow->targetPosition);
            AddBand(arrow->position, tail, normal, kEdgeHalfWidth, kShotStreakEdge, Transparent(kShotStreakEdge));
            AddBand(arrow->position, tail, normal, kCoreHalfWidth, kShotStreakCore, Transparent(kShotStreakCore));
            // A full board of endless monsters keeps thousands of arrows in the air.
            if (++arrows % kArrowsPerMesh == 0) DrawBands();
        }
    }
    if (arrows % kArrowsPerMesh != 0) DrawBands();
}
