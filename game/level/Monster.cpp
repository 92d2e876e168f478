// Monster.cpp -- the per-frame rules every walking monster shares.
#include "Monster.h"

#include <string>

#include "LevelMode.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Frames with no way forward before a monster walks straight at the crystal.
constexpr int kStuckFramesLimit = 120;

}  // namespace

Monster::Monster() = default;

Monster::Monster(MonsterKind k) : kind(k) {
    const MonsterKindInfo& info = MonsterKindOf(k);
    cellsX = info.cellsX;
    cellsY = info.cellsY;
    health = info.health;
    maxHealth = info.health;
    speed = info.speed;
    size = info.size;
    flying = info.flying;
    if (info.walkImage != nullptr) texture = ZKGfxTextureLoad((std::string("./Resources/") + info.walkImage).c_str());
    if (info.attackImage != nullptr) {
        altTexture = ZKGfxTextureLoad((std::string("./Resources/") + info.attackImage).c_str());
    }
}

Monster::~Monster() {
    if (kind == KIND_NONE) return;
    DropTexture(texture);
    DropTexture(altTexture);
}

void Monster::SetMesh() {
    const MonsterKindInfo& info = MonsterKindOf(kind);
    if (info.setMeshName == nullptr) {
        GameObject::SetMesh();
        return;
    }
    BuildQuadMesh(1.0f / cellsX, 1.0f / cellsY, __LINE__, info.setMeshName, info.className);
}

void Monster::FindPath(int startRow, int startColumn, const TileList& tiles, int shape) {
    FindBoardPathReused(startRow, startColumn, tiles, shape, path);
}

void Monster::UpdateHitBlink() {
    // A hit that leaves exactly 5 health starts no blink, and neither does the
    // first update of a kind that starts with 5.
    if (lastHealth != health && health != 5) {
        lastHealth = health;
        hitBlink = true;
        blinkCount = 0;
    }
    if (hitBlink) {
        tint.a -= 0.1f;
        if (tint.a <= 0.0f) {
            ++blinkCount;
            tint.a = 1.0f;
        }
        if (blinkCount >= 3) {
            hitBlink = false;
        }
    }
}

void Monster::FaceTarget(float targetX) {
    // Drawn as stored while right of the target, mirrored otherwise.
    const float sx = (position.x > targetX) ? size : -size;
    ZKMtx33Scale(&transform, sx, size);
    ZKMtx33TransApply(&transform, &transform, position.x, position.y);
}

void Monster::Update(const TileList& tiles, int shape) {
    if (static_cast<double>(health) < static_cast<double>(maxHealth) * 0.5) {
        tint.g += 0.01f;
        tint.b += 0.01f;
        if (tint.g >= 1.0f) {
            tint.g = 0.5f;
            tint.b = 0.5f;
        }
    }

    UpdateHitBlink();

    const float half = size * 0.5f;
    box.min = ZKVec2{position.x - half, position.y - half};
    box.max = ZKVec2{position.x + half, position.y + half};

    // The last overlapping tile in list order wins.
    for (const auto& tile : tiles) {
        if (BoxesOverlap(tile->box, box)) {
            tileRow = static_cast<float>(tile->index / kBoardColumns);
            tileColumn = static_cast<float>(tile->index % kBoardColumns);
        }
    }

    const int cameFrom = lastStartTile;
    if (replan || path.empty()) {
        replan = false;
        FindPath(static_cast<int>(tileRow), static_cast<int>(tileColumn), tiles, shape);
        const NodePtr& startNode = path.back();
        lastStartTile = startNode->row * kBoardColumns + startNode->column;
        path.pop_back();
    }

    if (tiles.empty() || path.empty()) {
        return;
    }

    const Nodes& nextNode = *path.back();
    const int next = nextNode.row * kBoardColumns + nextNode.column;
    // A monster turning back to the tile it left the frame before is swaying between two tiles: the plain
    // rules let it sway there forever. With walkAtWalls swaying counts twice what a step on takes off, so
    // a sway fills the count, and one stuck that long walks at the crystal for good.
    const bool walk = gPlayMode.walkAtWalls;
    const bool stuckForGood = walk && stuckFrames >= kStuckFramesLimit;
    if (stuckForGood) {
        // keeps walking at the crystal
    } else if (walk && next == cameFrom && lastStartTile != cameFrom) {
        stuckFrames += 2;
    } else if (next == lastStartTile) {
        ++stuckFrames;
    } else {
        stuckFrames = walk && stuckFrames > 0 ? stuckFrames - 1 : 0;
    }
    replan = true;

    const int targetIndex = (stuckFrames >= kStuckFramesLimit) ? kCrystalTile : next;
    if (targetIndex < 0 || targetIndex >= static_cast<int>(tiles.size())) {
        return;
    }
    const Tile& target = *tiles[targetIndex];

    StepTowards(position, target.position, speed);

    FaceTarget(target.position.x);
}
