// RuleDigest.cpp -- FNV-1a over the level's rule state, floats by their bit patterns.
#include "RuleDigest.h"

#include <cstring>
#include <type_traits>

#include "Crystal.h"
#include "Healthbar.h"
#include "LevelState.h"
#include "Monster.h"
#include "Projectile.h"
#include "Tile.h"
#include "Tower.h"
#include "WaveSpawner.h"
#include "zorvik/ZKMath.h"

namespace {

// Boils the rule state of a level down to one 64-bit FNV-1a hash. LevelRuleDigest creates one
// Digest and hands it by reference through the helpers, which break each object into single
// arithmetic values and feed those in byte by byte. Each step builds on the hash so far, so the
// order of the Add calls is part of the result: moving, adding or dropping one changes the digest
// of the same state. Lists put their length first, so elements of one cannot pass for those of the
// next.
class Digest {
public:
    template <typename T>
    void Add(const T& value) {
        // Hashing a struct whole would take in its padding bytes, whose content is unspecified, so
        // a struct needs an overload that splits it.
        static_assert(std::is_arithmetic_v<T>, "values one at a time");
        unsigned char bytes[sizeof(T)];
        // Copies the bit pattern, so 0.0f and -0.0f hash differently although they compare equal.
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ = (hash_ ^ b) * 1099511628211ull;
        }
    }
    // Sizes and longs are 4 bytes on 32-bit targets (the web build): hashed as 8, so every build
    // hashes the same bytes for the same state.
    void Add(unsigned long v) { Add(static_cast<unsigned long long>(v)); }
    // The cast selects the template, so this overload does not call itself.
    void Add(long v) { Add(static_cast<long long>(v)); }
    void Add(const ZKVec2& v) { Add(v.x); Add(v.y); }
    void Add(const ZKMtx33& m) {
        for (const auto& row : m.m) {
            for (float f : row) Add(f);
        }
    }
    void Add(const BoundingBox& b) { Add(b.min); Add(b.max); }
    void Add(const TintColor& t) { Add(t.r); Add(t.g); Add(t.b); Add(t.a); }
    // What every object carries: its box, tint, texture choice and transform.
    void AddObject(const GameObject& o) {
        Add(o.box);
        Add(o.tint);
        Add(o.useAltTexture);
        Add(o.transform);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037ull;
};

void AddMonster(Digest& d, const Monster& m) {
    d.AddObject(m);
    d.Add(m.hitBlink);
    d.Add(m.role);
    d.Add(m.cellsX);
    d.Add(m.cellsY);
    d.Add(m.health);
    d.Add(m.maxHealth);
    d.Add(m.lastHealth);
    d.Add(m.blinkCount);
    d.Add(m.speed);
    d.Add(m.attackTimer);
    d.Add(m.position);
    d.Add(m.tileRow);
    d.Add(m.tileColumn);
    d.Add(m.size);
    d.Add(m.replan);
    d.Add(m.flying);
    d.Add(m.stuckFrames);
    d.Add(m.lastStartTile);
    d.Add(m.path.size());
    for (const auto& node : m.path) {
        // A null node still leaves its flag, so its place in the path counts.
        d.Add(node != nullptr);
        if (node == nullptr) continue;
        // Nodes go in by content, since their addresses can differ from run to run.
        d.Add(node->row);
        d.Add(node->column);
        d.Add(node->f);
        d.Add(node->g);
        d.Add(node->h);
    }
}

void AddArrow(Digest& d, const Projectile& p) {
    d.AddObject(p);
    for (int i = 0; i < kProjectileSparks; ++i) {
        d.Add(p.sparkTransforms[i]);
        d.Add(p.sparkPlacements[i]);
        d.Add(p.sparkSizes[i]);
    }
    d.Add(p.position);
    d.Add(p.size);
    d.Add(p.speed);
    d.Add(p.life);
    d.Add(p.targetPosition);
}

void AddTower(Digest& d, const Tower& t) {
    d.AddObject(t);
    d.Add(t.position);
    d.Add(t.size);
    d.Add(t.fireInterval);
    d.Add(t.fireTimer);
    d.Add(t.cellsX);
    d.Add(t.cellsY);
    d.Add(t.projectiles.size());
    for (const auto& p : t.projectiles) AddArrow(d, *p);
}

void AddCrystal(Digest& d, const Crystal& c) {
    d.AddObject(c);
    d.Add(c.struck);
    d.Add(c.health);
    d.Add(c.position);
    d.Add(c.scale);
    for (int i = 0; i < kCrystalSparks; ++i) {
        d.Add(c.sparkTransforms[i]);
        d.Add(c.sparkSizes[i]);
        d.Add(c.sparkPositions[i]);
        d.Add(c.sparkVelocities[i]);
    }
}

}  // namespace

uint64_t LevelRuleDigest() {
    Digest d;
    d.Add(ZKRandState());

    // The visitor's other two arguments are not hashed. The type of each global picks its Add
    // overload, and a type that none fits stops the build.
    VisitLevelGlobals([&d](const auto& value, const auto&, unsigned) { d.Add(value); });
    d.Add(gTiles.size());
    for (const auto& tile : gTiles) {
        d.AddObject(*tile);
        d.Add(tile->index);
        d.Add(tile->state);
        d.Add(tile->position);
        d.Add(tile->towerIndex);
    }
    d.Add(gWaveSpawner.monsters.size());
    for (const auto& m : gWaveSpawner.monsters) AddMonster(d, *m);
    d.Add(gTowers.size());
    for (const auto& t : gTowers) AddTower(d, *t);
    // Hashed even when there is no crystal, so its absence counts too.
    d.Add(gCrystal != nullptr);
    if (gCrystal) AddCrystal(d, *gCrystal);
    d.Add(gHealthbars.size());
    for (const auto& bar : gHealthbars) d.AddObject(*bar);
    return d.value();
}
