// MonsterKinds.cpp -- the table of monster kinds and the one place that makes them.
#include "MonsterKinds.h"

#include "BeachGoblin.h"
#include "BeachGoblinKing.h"
#include "Goblin.h"
#include "GoblinKing.h"
#include "SpiderBoss.h"
#include "Spiderling.h"
#include "WraithBoss.h"
#include "Yeti.h"

namespace {

// One plain function per class, so its address fits the table's make field. The result converts to
// a Monster pointer, and the virtual destructor lets that pointer delete the real class.
template <typename Kind>
std::unique_ptr<Monster> Make() {
    return std::make_unique<Kind>();
}

// Rows must stand in the order of the MonsterKind values, because MonsterKindOf uses the value as
// index; two swapped rows would still compile. The cell counts are divisors in Monster::SetMesh,
// so none may be 0: 5 by 2 gives a cell of 0.2 by 0.5 of the sheet.
constexpr MonsterKindInfo kKinds[] = {
    {nullptr, nullptr, nullptr, 1.0f, 1.0f, 0, 0.0f, 20.0f, false, nullptr, nullptr, nullptr},
    {Make<Goblin>, "Goblin", "Goblin::SetMesh", 5.0f, 2.0f, 5, 0.5f, 20.0f, false, "GoblinWalking.png", "GoblinAttack.png",
     "hudNameGoblin.png"},
    {Make<GoblinKing>, "GoblinKing", "GoblinKing::SetMesh", 5.0f, 2.0f, 30, 1.0f, 30.0f, false, "GoblinBossWalk.png", nullptr,
     "hudNameGoblinKing.png"},
    {Make<BeachGoblin>, "BeachGoblin", "BeachGoblin::SetMesh", 5.0f, 2.0f, 5, 0.5f, 20.0f, false, "BeachGoblinWalking.png", nullptr,
     "hudNameBeachGoblin.png"},
    {Make<BeachGoblinKing>, "BeachGoblinKing", "BeachGoblinKing::SetMesh", 5.0f, 2.0f, 30, 1.0f, 30.0f, false, "BeachGoblinBossWalk.png",
     nullptr, "hudNameBeachGoblinKing.png"},
    {Make<Spiderling>, "Spiderling", "Spiderling::SetMesh", 2.0f, 2.0f, 5, 0.5f, 30.0f, false, "SpiderWalk.png", "SpiderAttack.png",
     "hudNameSpiderling.png"},
    {Make<SpiderBoss>, "SpiderBoss", "SpiderBoss::SetMesh", 2.0f, 2.0f, 30, 1.0f, 30.0f, false, "BroodWalk.png", nullptr,
     "hudNameSpiderBoss.png"},
    {Make<Yeti>, "Yeti", "Yeti::SetMesh", 4.0f, 2.0f, 5, 0.5f, 30.0f, false, "YetiWalk.png", "YetiAttack.png",
     "hudNameYeti.png"},
    {Make<WraithBoss>, "WraithBoss", "WraithBoss::SetMesh", 4.0f, 2.0f, 35, 3.0f, 50.0f, true, "WraithWalk.png", nullptr,
     "hudNameWraith.png"},
};
// Checks the number of rows only, not their order.
static_assert(sizeof kKinds / sizeof kKinds[0] == KIND_COUNT, "one row for every kind");

}  // namespace

const MonsterKindInfo& MonsterKindOf(MonsterKind kind) {
    // KIND_COUNT itself is out of range and, like a negative value, reads row 0.
    return kind > KIND_NONE && kind < KIND_COUNT ? kKinds[kind] : kKinds[KIND_NONE];
}

std::unique_ptr<Monster> MakeMonster(MonsterKind kind) {
    const auto make = MonsterKindOf(kind).make;
    // The empty row has no make function, so an out-of-range kind also gives null, and callers
    // must test the result before using it.
    return make != nullptr ? make() : nullptr;
}
