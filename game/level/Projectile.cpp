// Projectile.cpp -- arrows: the spark trail, the chase, the hit and the boss's star rating.
#include "Projectile.h"


#include <cmath>

#include "Crystal.h"
#include "Globals.h"
#include "Monster.h"
#include "SparkDisc.h"
#include "Stars.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMath.h"

bool gBossDefeated = false;

namespace {
// A spark scattered over the 10 by 10 square around (x, y); the four rolls keep their order.
void SpawnSpark(ZKVec2* sizes, ZKMtx33* placement, float x, float y) {
    const float r1 = ZKRandFloat();
    const float r2 = ZKRandFloat();
    const float r3 = ZKRandFloat();
    const float r4 = ZKRandFloat();
    *sizes = {15.0f * r1, 15.0f * r2};
    ZKMtx33Trans(placement, x + 10.0f * r4 - 5.0f, y + 10.0f * r3 - 5.0f);
}
}  // namespace

Projectile::Projectile() {
    texture = ZKGfxTextureLoad("./Resources/crystal.png");
    sparkMesh = BuildSparkDisc();
    sparkImage = SparkDiscAcquire();
    const float half = size * 0.5f;
    box.min = {position.x - half, position.y - half};
    box.max = {position.x + half, position.y + half};
}

Projectile::~Projectile() {
    DropTexture(texture);
    ZKGfxMeshFree(sparkMesh);
    sparkMesh = nullptr;
    if (sparkImage != nullptr) SparkDiscRelease();
    sparkImage = nullptr;
}

void Projectile::Launch(float x, float y) {
    position = {x, y};
    for (int i = 0; i < kProjectileSparks; ++i) {
        SpawnSpark(&sparkSizes[i], &sparkPlacements[i], x, y);
    }
}

void Projectile::Update(Monster* monster, const Crystal* crystal) {
    const float half = size * 0.5f;
    box.min = {position.x - half, position.y - half};
    box.max = {position.x + half, position.y + half};

    for (int i = 0; i < kProjectileSparks; ++i) {
        const ZKVec2 kept = sparkSizes[i];
        sparkSizes[i].x -= 0.5f;
        sparkSizes[i].y -= 0.5f;
        if (sparkSizes[i].x <= 0.0f || sparkSizes[i].y <= 0.0f) {
            SpawnSpark(&sparkSizes[i], &sparkPlacements[i], position.x, position.y);
        }
        // The spark is drawn at the size it had before this frame's shrink.
        ZKMtx33& t = sparkTransforms[i];
        t = sparkPlacements[i];
        t.m[0][0] = kept.x;
        t.m[1][1] = kept.y;
    }

    targetPosition = monster->position;

    if (monster->health == 0) {
        life = 0.0f;
    } else if (BoxesOverlap(monster->box, box)) {
        life = 0.0f;
        monster->health -= 1;
    }

    // Also when another arrow struck the last point: every arrow still chasing the dead boss
    // settles the same rating from the crystal as it stands now.
    if (monster->role == 2 && monster->health == 0) {
        RateLevelFromCrystal(crystal != nullptr ? crystal->health : 0);
        gBossDefeated = true;
    }
}

void Projectile::Move() {
    life -= 1.0f;
    if (life < 0.0f) {
        life = 0.0f;
    }
    StepTowards(position, targetPosition, speed);
    ZKMtx33Scale(&transform, size, size);
    ZKMtx33TransApply(&transform, &transform, position.x, position.y);
}

void Projectile::DrawSparks() {
    RollSparks();
    RenderSparks();
}

void Projectile::RollSparks() {
    for (int i = 0; i < kProjectileSparks; ++i) {
        // Alpha, blue, green: the order the draws have always been made in.
        const float a = ZKRandFloat();
        const float b = ZKRandFloat();
        const float g = ZKRandFloat();
        sparkTints[i] = TintColor{1.0f, g, b, a};
    }
}

void Projectile::RenderSparks() const {
    if (sparkImage != nullptr) RenderSparkList(sparkMesh, sparkTransforms, sparkTints, kProjectileSparks);
}
