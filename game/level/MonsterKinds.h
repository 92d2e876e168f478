// MonsterKinds.h -- what makes each kind of monster what it is: its numbers, images and sheet.
#pragma once

#include <memory>

class Monster;

// The kinds of monster the spawner makes.
enum MonsterKind {
    KIND_NONE = 0,
    KIND_GOBLIN,
    KIND_GOBLIN_KING,
    KIND_BEACH_GOBLIN,
    KIND_BEACH_GOBLIN_KING,
    KIND_SPIDERLING,
    KIND_SPIDER_BOSS,
    KIND_YETI,
    KIND_WRAITH,
    KIND_COUNT,
};

// One row of the kinds' table. Images are file names in Resources/; a null attack image means the
// kind has none.
struct MonsterKindInfo {
    std::unique_ptr<Monster> (*make)();  // the kind's class
    const char* className;    // as the mesh assertion names the kind's file, e.g. "Goblin"
    const char* setMeshName;  // e.g. "Goblin::SetMesh"
    float cellsX;             // sprite sheet columns and rows
    float cellsY;
    int health;               // at creation; also the maximum
    float speed;
    float size;
    bool flying;
    const char* walkImage;
    const char* attackImage;
    const char* nameImage;    // the kind's name as the coming-wave panel shows it
};

// The row of a kind; KIND_NONE and anything out of range give the empty row (null names).
const MonsterKindInfo& MonsterKindOf(MonsterKind kind);

// A new monster of the kind with its numbers and images, no mesh yet; null for KIND_NONE.
std::unique_ptr<Monster> MakeMonster(MonsterKind kind);
