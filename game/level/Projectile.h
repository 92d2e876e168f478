// Projectile.h -- an arrow: chases the first monster, trails sparks, settles the boss rating.
#pragma once

#include "GameObject.h"
#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKVec2.h"

class Monster;
class Crystal;

constexpr int kProjectileSparks = 50;

// Set when a boss's health reaches 0 under an arrow's update; never cleared.
extern bool gBossDefeated;

class Projectile : public GameObject {
public:
    // Start values, the arrow image and the spark disc; box = position +- size * 0.5. No quad:
    // the shooter calls SetMesh (the default one). Needs the GL context.
    Projectile();
    // Unloads the image and frees the spark disc; the base frees the quad.
    ~Projectile() override;

    // position = (x, y) and a fresh trail scattered over a 10 by 10 square around it.
    void Launch(float x, float y);
    // One frame while monsters exist: box, sparks, target = monster's position, hit (one health
    // point, life 0), and the star rating when monster is a boss at 0 health. monster must not
    // be null; crystal may be (its health then counts as 0).
    virtual void Update(Monster* monster, const Crystal* crystal);
    // Ages by one frame (life never below 0) and steps 0.5 * speed towards targetPosition.
    virtual void Move();
    // Additive, randomly tinted red sparks; leaves blending on in the additive mode.
    // The same as RollSparks then RenderSparks.
    void DrawSparks();
    // The generator draws of one DrawSparks (three per spark, in its order), kept for RenderSparks:
    // a frame that is not shown still makes them.
    void RollSparks();
    // Draws the sparks with the tints of the last RollSparks.
    void RenderSparks() const;

    ZKGfxVertexList* sparkMesh = nullptr;  // owned: the spark quad
    ZKGfxTexture* sparkImage = nullptr;    // the shared disc image (SparkDisc.h)
    ZKMtx33 sparkTransforms[kProjectileSparks]{};
    ZKMtx33 sparkPlacements[kProjectileSparks]{};
    ZKVec2 sparkSizes[kProjectileSparks]{};  // x and y scale, counting down by 0.5
    TintColor sparkTints[kProjectileSparks]{};  // drawn colours, rolled at every draw
    ZKVec2 position{0.0f, 0.0f};
    float size = 5.0f;
    float speed = 10.0f;
    float life = 300.0f;
    ZKVec2 targetPosition{0.0f, 0.0f};
};

