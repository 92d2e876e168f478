// Crystal.cpp -- strikes by touching monsters, the loss flag, the bars and the strike sparks.
#include "Crystal.h"

#include "Globals.h"
#include "Healthbar.h"
#include "LevelMode.h"
#include "Monster.h"
#include "SparkDisc.h"
#include "Tile.h"
#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMath.h"

// Turns monsters that reach the crystal into damage, loss and visual feedback, one rule step at a
// time. CreateCrystal builds the single gCrystal on its board tile, so the board has to be built
// first for it to land there. Update then refreshes the strike box, lets each monster in reach
// charge or strike, fades the flash and moves the sparks. The health bars are looked up on every
// use because the crystal exists before they do. CrystalHeal redraws the bar through the same
// helper as a strike.
std::unique_ptr<Crystal> gCrystal;

namespace {

// Closer than the next ring of tiles: a monster on a tile beside the crystal's (neighbours lie 58 and 60
// apart, the second ring from 100).
constexpr float kBesideSquared = 4900.0f;

void ShowHealth(Healthbar& bar, int health) {
    // Keeps the bar's bottom edge at y = -100.
    const float h = static_cast<float>(health);
    // Half the height equals the health: 100 spans y -100 to 100, while 40 is centred at -60 and
    // spans -100 to -20.
    ZKMtx33Scale(&bar.transform, 10.0f, h);
    ZKMtx33TransApply(&bar.transform, &bar.transform, 350.0f, h - 100.0f);
}

bool Beside(const Monster& m, ZKVec2 at) {
    const float dx = m.position.x - at.x;
    const float dy = m.position.y - at.y;
    return dx * dx + dy * dy < kBesideSquared;
}

}  // namespace

Crystal::Crystal() {
    texture = ZKGfxTextureLoad("./Resources/crystal.png");
    sparkMesh = BuildSparkDisc();
    sparkImage = SparkDiscAcquire();
}

Crystal::~Crystal() {
    DropTexture(texture);
    ZKGfxMeshFree(sparkMesh);
    sparkMesh = nullptr;
    // The disc image is shared, so it is released once per successful acquire and not freed here.
    if (sparkImage != nullptr) SparkDiscRelease();
    sparkImage = nullptr;
}

void Crystal::PlaceAt(float x, float y) {
    position = {x, y};
    for (int i = 0; i < kCrystalSparks; ++i) {
        sparkPositions[i] = position;
        sparkVelocities[i] = {0.0f, 0.0f};
    }
}

void Crystal::Update() {
    // At scale 30 this is 1.5, a box 3 units wide at the centre, so a monster must come well
    // inside the drawn crystal to touch it.
    const float half = scale * 0.05f;
    box.min = {position.x - half, position.y - half};
    box.max = {position.x + half, position.y + half};

    Healthbar* bar = gHealthbars.size() > kHealthbarBar ? gHealthbars[kHealthbarBar].get() : nullptr;
    Healthbar* flash =
        gHealthbars.size() > kHealthbarFlash ? gHealthbars[kHealthbarFlash].get() : nullptr;
    if (bar != nullptr) {
        bar->tint.r = 0.0f;
        bar->tint.g = 1.0f;
        bar->tint.b = 0.0f;
    }

    for (const std::unique_ptr<Monster>& m : gWaveSpawner.monsters) {
        if (!BoxesOverlap(m->box, box) && !(gPlayMode.strikeFromNextTile && Beside(*m, position))) {
            continue;
        }
        // The timer gains 0.01 per step in reach, so strikes by one monster come about 100 steps
        // apart.
        if (m->attackTimer >= 1.0f) {
            m->useAltTexture = true;
            m->attackTimer = 0.0f;
            if (health > 0) {
                struck = true;
                // Health may pass below zero (5 - 10 = -5), hence the loss test below uses <= 0.
                health -= m->role == 1 ? 5 : 10;
                for (int i = 0; i < kCrystalSparks; ++i) {
                    // Sparks still rising keep their course; the others are thrown up, with r1 =
                    // 0.5 meaning no sideways drift.
                    if (sparkVelocities[i].y <= 0.0f) {
                        const float r1 = ZKRandFloat();
                        const float r2 = ZKRandFloat();
                        sparkVelocities[i] = {3.0f * r1 - 1.5f, 4.0f * r2};
                    }
                }
                if (bar != nullptr) ShowHealth(*bar, health);
                // A strike during the fade does not restart the flash; it must first reach zero,
                // about 100 steps after lighting.
                if (flash != nullptr && flash->tint.a <= 0.0f) {
                    flash->tint.a = 1.0f;
                }
            }
            if (health <= 0) {
                gLevelLost = true;
            }
        } else if (m->attackTimer != 1.0f) {
            // The flag is shared by all monsters: the last one to write it in this loop decides
            // whether the sparks are pulled down below.
            struck = false;
            m->attackTimer += 0.01f;
        }
    }

    if (flash != nullptr) {
        flash->tint.a -= 0.01f;
        if (flash->tint.a <= 0.0f) {
            flash->tint.a = 0.0f;
        }
    }

    for (int i = 0; i < kCrystalSparks; ++i) {
        if (struck) {
            sparkVelocities[i].y -= 0.5f;
        }
        sparkPositions[i].x += sparkVelocities[i].x * ZKRandFloat();
        sparkPositions[i].y += sparkVelocities[i].y * ZKRandFloat();
        sparkSizes[i].x -= 0.1f;
        sparkSizes[i].y -= 0.1f;
        // Sizes start at zero, so the first step already respawns every spark near the crystal, at
        // rest until a strike launches it.
        if (sparkSizes[i].x <= 0.0f) {
            const float s = 12.0f * ZKRandFloat();
            sparkSizes[i] = {s, s};
            const float px = position.x + 2.0f * ZKRandFloat() - 1.0f;
            const float py = position.y + 2.0f * ZKRandFloat() - 1.0f;
            sparkPositions[i] = {px, py};
            sparkVelocities[i] = {0.0f, 0.0f};
        }
    }

    for (int i = 0; i < kCrystalSparks; ++i) {
        ZKMtx33Scale(&sparkTransforms[i], sparkSizes[i].x, sparkSizes[i].y);
        ZKMtx33TransApply(&sparkTransforms[i], &sparkTransforms[i], sparkPositions[i].x,
                          sparkPositions[i].y);
    }
}

void Crystal::DrawSparks() {
    RollSparks();
    RenderSparks();
}

void Crystal::RollSparks() {
    for (int i = 0; i < kCrystalSparks; ++i) {
        const float a = ZKRandFloat();
        const float g = ZKRandFloat();
        sparkTints[i] = TintColor{0.0f, g, 1.0f, a};
    }
}

void Crystal::RenderSparks() const {
    if (sparkImage != nullptr) RenderSparkList(sparkMesh, sparkTransforms, sparkTints, kCrystalSparks);
}

void CreateCrystal() {
    // Destroying the old crystal first releases its image and mesh before the new one loads its
    // own.
    gCrystal.reset();
    gCrystal = std::make_unique<Crystal>();
    Tile* tile = gTiles.size() > kCrystalTile ? gTiles[kCrystalTile].get() : nullptr;
    const ZKVec2 at = tile != nullptr ? tile->position : ZKVec2{0.0f, 0.0f};
    gCrystal->PlaceAt(at.x, at.y);
    gCrystal->SetPositionScale(at.x, at.y, gCrystal->scale);
    gCrystal->SetMesh();
    if (tile != nullptr) {
        // The tile stops being TILE_FREE, which keeps an offered tower from being placed on it.
        tile->state = TILE_CRYSTAL;
    }
}

void CrystalHeal(int amount, int most) {
    // A fallen crystal stays fallen: healing cannot undo a loss.
    if (!gCrystal || gCrystal->health <= 0) return;
    const int health = gCrystal->health + amount;
    // Capped at most: 85 + 30 with most = 100 gives 100.
    gCrystal->health = health < most ? health : most;
    if (gHealthbars.size() > kHealthbarBar) ShowHealth(*gHealthbars[kHealthbarBar], gCrystal->health);
}
