// Monster.h -- the walking enemies: per-frame blink, pulse, tile, search and step.
#pragma once

#include "GameObject.h"
#include "MonsterKinds.h"
#include "PathSearch.h"
#include "Tile.h"

class Monster : public GameObject {
public:
    // A bare monster: no kind, no images (tests and tools give it what they need).
    Monster();
    // A monster of the kind: its row's numbers and images; builds no mesh.
    explicit Monster(MonsterKind kind);
    // Unloads the kind's images; the base frees the mesh.
    ~Monster() override;
    // The kind's quad, texture coordinates scaled to one animation cell; a bare monster gets the
    // default quad.
    void SetMesh() override;

    // One frame: low-health pulse, hit blink, hit box, tile under the monster,
    // search from it with the given board shape, one step of 0.5 * speed units
    // towards the next cell (or tile 55 after 120 stuck frames), transform.
    virtual void Update(const TileList& tiles, int shape);

    // Replaces path by a search from the given cell (see FindBoardPath).
    void FindPath(int startRow, int startColumn, const TileList& tiles, int shape);

    bool hitBlink = false;
    int role = 0;                // 1 ordinary, 2 boss; set by the spawner
    float cellsX = 0.0f;
    float cellsY = 0.0f;
    int health = 0;              // 0 means dead
    int maxHealth = 0;
    int lastHealth = 0;
    unsigned int blinkCount = 0;
    float speed = 0.0f;
    float attackTimer = 1.0f;    // the crystal strikes when it is at least 1.0
    ZKVec2 position{0.0f, 0.0f};
    float tileRow = 0.0f;
    float tileColumn = 0.0f;
    float size = 20.0f;
    bool replan = false;
    bool flying = false;
    int stuckFrames = 0;
    int lastStartTile = 0;
    NodePath path;
    MonsterKind kind = KIND_NONE;

protected:
    // Hit blink start and fade, shared with the wraith.
    void UpdateHitBlink();
    // Sets transform to scale (+-size, size) at position; mirrored unless
    // position.x is greater than targetX.
    void FaceTarget(float targetX);
};
