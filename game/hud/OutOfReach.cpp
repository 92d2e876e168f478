// OutOfReach.cpp -- marks monsters no tower can reach and tells the player once the towers fall quiet.
#include "OutOfReach.h"

#include <cmath>
#include <vector>

#include "Globals.h"
#include "Monster.h"
#include "OutOfReachInternal.h"
#include "TextLine.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

namespace {

// An arrow's life after the one Move of the Update that shot it.
constexpr float kFreshArrowLife = 299.0f;
constexpr int kRingSegments = 24;
constexpr float kPi = 3.14159265f;

struct TowerTimer {
    const Tower* tower;
    float fireTimer;
};

struct OutOfReachState {
    bool enabled = true;
    int quietUpdates = 0;
    // Each tower's fire timer after the last Update: a shot sets it back.
    std::vector<TowerTimer> timers;
    unsigned int drawnFrames = 0;  // the pulse, in drawn frames
    ZKGfxVertexList* marker = nullptr;
};
OutOfReachState sReach;

bool ArrowShotThisUpdate() {
    for (const auto& tower : gTowers) {
        for (const auto& arrow : tower->projectiles) {
            if (arrow->life == kFreshArrowLife) return true;
        }
        // An arrow that hit in its first step is gone already; its tower's timer still fell.
        for (const TowerTimer& before : sReach.timers) {
            if (before.tower == tower.get() && tower->fireTimer < before.fireTimer) return true;
        }
    }
    return false;
}

void RememberTimers() {
    sReach.timers.clear();
    for (const auto& tower : gTowers) sReach.timers.push_back({tower.get(), tower->fireTimer});
}

bool AnyMonsterAlive() {
    for (const auto& monster : gWaveSpawner.monsters) {
        if (monster->health > 0) return true;
    }
    return false;
}

// A ring of radius 1 around the origin and, above it, an arrow pointing down at it.
ZKGfxVertexList* BuildMarker() {
    const uint32_t white = 0xFFFFFFFFu;
    ZKGfxMeshStart();
    for (int i = 0; i < kRingSegments; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / kRingSegments;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / kRingSegments;
        const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const float inner = 0.82f;
        ZKGfxTriAdd(c0, s0, white, 0.0f, 0.0f, c1, s1, white, 0.0f, 0.0f, inner * c0, inner * s0, white, 0.0f, 0.0f);
        ZKGfxTriAdd(c1, s1, white, 0.0f, 0.0f, inner * c1, inner * s1, white, 0.0f, 0.0f, inner * c0, inner * s0,
                    white, 0.0f, 0.0f);
    }
    ZKGfxTriAdd(0.0f, 1.25f, white, 0.0f, 0.0f, 0.4f, 1.75f, white, 0.0f, 0.0f, -0.4f, 1.75f, white, 0.0f, 0.0f);
    ZKGfxTriAdd(-0.15f, 1.75f, white, 0.0f, 0.0f, 0.15f, 1.75f, white, 0.0f, 0.0f, 0.15f, 2.2f, white, 0.0f, 0.0f);
    ZKGfxTriAdd(-0.15f, 1.75f, white, 0.0f, 0.0f, 0.15f, 2.2f, white, 0.0f, 0.0f, -0.15f, 2.2f, white, 0.0f, 0.0f);
    return ZKGfxMeshEnd();
}

void DrawMarker(const Monster& monster, float pulse) {
    if (sReach.marker == nullptr) sReach.marker = BuildMarker();
    const float radius = monster.size * (1.15f + 0.15f * pulse);
    ZKMtx33 transform;
    ZKMtx33Scale(&transform, radius, radius);
    transform.m[0][2] = monster.position.x;
    transform.m[1][2] = monster.position.y;
    ZKGfxSetTransform(&transform);
    ZKGfxSetTintColor(1.0f, 0.82f, 0.2f, 0.65f + 0.35f * pulse);
    ZKGfxMeshDraw(sReach.marker, ZK_MESH_DRAW_TRIANGLES);
}

}  // namespace

void OutOfReachTestSetEnabled(bool enabled) { sReach.enabled = enabled; }

void OutOfReachReset() {
    sReach.quietUpdates = 0;
    sReach.timers.clear();
}

void OutOfReachCount() {
    if (!sReach.enabled) return;
    const bool shot = ArrowShotThisUpdate();
    RememberTimers();
    if (shot || gCountdownActive || !AnyMonsterAlive()) {
        sReach.quietUpdates = 0;
    } else if (sReach.quietUpdates < kOutOfReachQuietUpdates) {
        ++sReach.quietUpdates;
    }
}

bool OutOfReachUncovered(const Monster& monster) {
    if (monster.health <= 0) return false;
    for (const auto& tower : gTowers) {
        const float dx = monster.position.x - tower->position.x;
        const float dy = monster.position.y - tower->position.y;
        if (dx * dx + dy * dy < kTowerRangeSquared) return false;
    }
    return true;
}

bool OutOfReachHintShown() {
    if (!sReach.enabled || sReach.quietUpdates < kOutOfReachQuietUpdates) return false;
    // Kept until the next shot, also once a tower the player moved covers every monster.
    return !gLevelWon && !gLevelLost && !gCountdownActive;
}

void OutOfReachDraw() {
    ++sReach.drawnFrames;
    if (!OutOfReachHintShown()) return;
    // One beat a second.
    const float phase = 2.0f * kPi * static_cast<float>(sReach.drawnFrames % 60u) / 60.0f;
    const float pulse = 0.5f + 0.5f * std::sin(phase);
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
    ZKGfxSetTransparency(1.0f);
    for (const auto& monster : gWaveSpawner.monsters) {
        if (OutOfReachUncovered(*monster)) DrawMarker(*monster, pulse);
    }
    TextLineDraw(kOutOfReachHint, 0.0f, kOutOfReachHintY, 16.0f, TextColour{1.0f, 0.9f, 0.45f}, true);
}

void OutOfReachRelease() {
    ZKGfxMeshFree(sReach.marker);
    sReach.marker = nullptr;
}
