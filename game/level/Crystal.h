// Crystal.h -- what the player defends: strikes, loss, strike sparks and the health bars.
#pragma once

#include <memory>

#include "GameObject.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKVec2.h"

constexpr int kCrystalSparks = 50;

class Crystal : public GameObject {
public:
    // Start values, the crystal image and the spark disc. Needs the GL context.
    Crystal();
    // Unloads the image and frees the spark disc; the base frees the quad.
    ~Crystal() override;

    // position = (x, y); every spark there at rest.
    void PlaceAt(float x, float y);
    // One frame: strikes by the monsters of gWaveSpawner touching the small strike box, the
    // loss flag, health bar and flash in gHealthbars (when present), sparks.
    void Update();
    // Additive, randomly tinted blue-green sparks. The same as RollSparks then RenderSparks.
    void DrawSparks();
    // The generator draws of one DrawSparks (two per spark, in its order), kept for RenderSparks.
    void RollSparks();
    // Draws the sparks with the tints of the last RollSparks.
    void RenderSparks() const;

    bool struck = false;
    int health = 100;
    ZKVec2 position{0.0f, 0.0f};
    float scale = 30.0f;
    ZKMtx33 sparkTransforms[kCrystalSparks]{};
    ZKVec2 sparkSizes[kCrystalSparks]{};  // x and y scale, always equal
    ZKVec2 sparkPositions[kCrystalSparks]{};
    ZKVec2 sparkVelocities[kCrystalSparks]{};
    TintColor sparkTints[kCrystalSparks]{};  // drawn colours, rolled at every draw
    ZKGfxVertexList* sparkMesh = nullptr;  // owned: the spark quad
    ZKGfxTexture* sparkImage = nullptr;    // the shared disc image (SparkDisc.h)
};

extern std::unique_ptr<Crystal> gCrystal;

// The play state's set-up: a new crystal replaces gCrystal, placed on tile 55 (the origin
// when the board is not built), transform scale 30 there, SetMesh, tile 55 TILE_CRYSTAL.
void CreateCrystal();

// Health back to a crystal still standing, up to most, its bar drawn to match.
void CrystalHeal(int amount, int most);
