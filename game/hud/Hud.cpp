// Hud.cpp -- the overlays drawn over a level's board, from the rules' state as it stands.
#include "Hud.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Buttons.h"
#include "Crystal.h"
#include "Cursor.h"
#include "GameSpeed.h"
#include "Globals.h"
#include "HudControls.h"
#include "LevelMode.h"
#include "MonsterKinds.h"
#include "Offers.h"
#include "Monster.h"
#include "Tile.h"
#include "Tower.h"
#include "TowerDrag.h"
#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Half the drawn size of the range ring image; its rim ends at sqrt(kTowerRangeSquared) from the centre.
constexpr float kRingHalf = 180.0f;
constexpr int kDigitCells = 12;  // 0..9, times, slash
constexpr int kTimesCell = 10;

// A drawn kind: its sheet with a mesh showing the first cell, and its name.
struct KindImages {
    // KIND_NONE marks a slot with no images; FollowKind compares this field to decide whether to
    // load.
    MonsterKind kind = KIND_NONE;
    ZKGfxTexture* sheet = nullptr;
    ZKGfxVertexList* cell = nullptr;
    ZKGfxTexture* name = nullptr;
};

// Everything here is owned by the HUD: HudLoad fills it, HudFree empties it, and DrawWavePanel may
// replace the two kind slots in between.
struct HudState {
    bool loaded = false;
    ZKGfxVertexList* quad = nullptr;
    ZKGfxVertexList* digitQuad = nullptr;
    ZKGfxTexture* speed[3][2] = {};
    ZKGfxTexture* startNow[2] = {};
    ZKGfxTexture* ring[2] = {};
    ZKGfxTexture* mark[3] = {};
    ZKGfxTexture* tier[2] = {};
    ZKGfxTexture* tierLabel[2] = {};
    ZKGfxTexture* wavePanel = nullptr;
    ZKGfxTexture* bossTag = nullptr;
    ZKGfxTexture* digits = nullptr;
    ZKGfxTexture* bossBar = nullptr;
    ZKGfxTexture* plate = nullptr;
    KindImages regular, boss;
};
HudState sHud;

ZKGfxTexture* Load(const std::string& file) {
    return ZKGfxTextureLoad(("./Resources/" + file).c_str());
}

KindImages LoadKind(MonsterKind kind) {
    KindImages k;
    const MonsterKindInfo& art = MonsterKindOf(kind);
    // A kind without a walk image gives an empty slot: null pointers, which the drawing helpers
    // skip.
    if (art.walkImage == nullptr) return k;
    k.kind = kind;
    k.sheet = Load(art.walkImage);
    // The mesh covers one cell of the sheet: with 4 by 4 cells it shows the top-left quarter of
    // the width and height.
    k.cell = MakeQuadMesh(1.0f / art.cellsX, 1.0f / art.cellsY);
    k.name = Load(art.nameImage);
    return k;
}

// Takes the pointer by reference so the owner's copy becomes null, which makes a repeated drop
// harmless.
void Drop(ZKGfxTexture*& t) {
    if (t != nullptr) ZKGfxTextureUnload(t);
    t = nullptr;
}

void Drop(ZKGfxVertexList*& m) {
    if (m != nullptr) ZKGfxMeshFree(m);
    m = nullptr;
}

void Drop(KindImages& k) {
    Drop(k.sheet);
    Drop(k.cell);
    Drop(k.name);
    k.kind = KIND_NONE;
}

struct Tint {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

// One quad of half size (hw, hh) at (x, y): textured (offset u into a strip) or, without a texture, in
// the tint's colour.
void Quad(ZKGfxVertexList* mesh, ZKGfxTexture* texture, float x, float y, float hw, float hh, Tint tint = {},
          float offsetU = 0.0f) {
    if (mesh == nullptr) return;
    // Both branches set mode, blending, texture and transparency in full, so a quad does not
    // depend on what the previous draw left behind.
    if (texture != nullptr) {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        ZKGfxTextureSet(texture, offsetU, 0.0f);
        ZKGfxSetTransparency(1.0f);
    } else {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        ZKGfxTextureSet(nullptr, 0.0f, 0.0f);
        ZKGfxSetTransparency(1.0f);
    }
    ZKMtx33 m;
    ZKMtx33Scale(&m, hw, hh);
    ZKMtx33TransApply(&m, &m, x, y);
    ZKGfxSetTransform(&m);
    ZKGfxSetTintColor(tint.r, tint.g, tint.b, tint.a);
    ZKGfxMeshDraw(mesh, ZK_MESH_DRAW_TRIANGLES);
}

// A missing image must be skipped here, because Quad would take a null texture as a request for a
// plain coloured rectangle.
void Image(ZKGfxTexture* texture, float x, float y, float hw, float hh) {
    if (texture != nullptr) Quad(sHud.quad, texture, x, y, hw, hh);
}

// Digits (and the times sign, as 'x') centred on x, each cell drawn 2 * halfW wide.
void Number(const std::string& s, float x, float y, float halfW, float halfH) {
    // Cells are spaced a little closer than their width. With halfW 6 they are 12 wide and 10.8
    // apart, so "250" centred on 360 has its digits at 349.2, 360 and 370.8.
    const float step = halfW * 1.8f;
    float cx = x - step * 0.5f * static_cast<float>(s.size() - 1);
    for (char c : s) {
        int cell = -1;
        if (c >= '0' && c <= '9') cell = c - '0';
        if (c == 'x') cell = kTimesCell;
        if (cell >= 0 && sHud.digits != nullptr) {
            // The mesh spans one twelfth of the strip and the offset selects the cell: '7' starts
            // at 7/12 of the width.
            Quad(sHud.digitQuad, sHud.digits, cx, y, halfW, halfH, {},
                 static_cast<float>(cell) / static_cast<float>(kDigitCells));
        }
        // The position advances for characters without a cell too, which leaves a gap in their
        // place.
        cx += step;
    }
}

// Also tells whether a drag is going on, when asked about gSelectedTower.
bool ValidTower(int i) { return i >= 0 && static_cast<size_t>(i) < gTowers.size(); }

bool Hovered(const BoundingBox& box) { return BoxesOverlap(box, CursorBox()); }

// The tile the cursor is over, by the boxes the build input keeps; -1 off every tile.
int TileUnderCursor() {
    const BoundingBox cursor = CursorBox();
    int found = -1;
    for (const auto& t : gTiles) {
        // The loop runs on after a hit, so on an edge shared by two tiles the later one wins.
        // Callers use the result to index gTiles, so a tile's index must equal its place in that
        // list.
        if (BoxesOverlap(t->box, cursor)) found = t->index;
    }
    return found;
}

// Falls back to the cursor point when i names no tile.
ZKVec2 TilePosition(int i) { return TileIndexValid(i) ? gTiles[i]->position : CursorPoint(); }

// tier is a tile state, not 1 or 2; TILE_TOWER_TIER2 and above get the second ring.
void Ring(int tier, ZKVec2 at) {
    Image(sHud.ring[tier >= TILE_TOWER_TIER2 ? 1 : 0], at.x, at.y, kRingHalf, kRingHalf);
}

void DrawDragMarks() {
    const DropMark mark = HudDropMark();
    const int under = TileUnderCursor();
    // Needs a valid gSelectedTower, which HudDraw checks before calling. Off every tile the ring
    // stays at the dragged tower's own position.
    const ZKVec2 cursorAt = TileIndexValid(under) ? gTiles[under]->position : gTowers[gSelectedTower]->position;
    if (mark == DROP_MERGE) {
        // A merge previews the second-tier ring on the target tile, whatever the tier of the
        // dragged tower.
        Ring(TILE_TOWER_TIER2, TilePosition(gTargetTile));
    } else {
        Ring(gSelectedTier, cursorAt);
    }
    // A refusal is shown where the cursor points, on the tile under it or at the bare point; the
    // other marks sit on the target tile.
    const ZKVec2 markAt = mark == DROP_REFUSED ? (TileIndexValid(under) ? cursorAt : CursorPoint())
                                               : TilePosition(gTargetTile);
    // The numbers follow the order in which HudLoad fills sHud.mark: valid, merge, refused.
    const int index = mark == DROP_VALID ? 0 : (mark == DROP_MERGE ? 1 : 2);
    Image(sHud.mark[index], markAt.x, markAt.y, 24.0f, 24.0f);
}

void DrawHover() {
    const int under = TileUnderCursor();
    if (!TileIndexValid(under)) return;
    const Tile& tile = *gTiles[under];
    // The test relies on the order of the tile states: those below TILE_TOWER_TIER1 count as
    // having no tower to describe.
    if (!ValidTower(tile.towerIndex) || tile.state < TILE_TOWER_TIER1) return;
    const ZKVec2 at = gTowers[tile.towerIndex]->position;
    const int tier = tile.state >= TILE_TOWER_TIER2 ? 1 : 0;
    Ring(tile.state, at);
    Image(sHud.tierLabel[tier], at.x, at.y + 34.0f, 40.0f, 12.0f);
}

void DrawTierMarks() {
    for (const auto& t : gTiles) {
        if (!ValidTower(t->towerIndex) || t->state < TILE_TOWER_TIER1) continue;
        const Tower& tower = *gTowers[t->towerIndex];
        Image(sHud.tier[t->state >= TILE_TOWER_TIER2 ? 1 : 0], tower.position.x, tower.position.y - 18.0f, 12.0f,
              7.0f);
    }
}

// A monster's bar at more than half its health; the boss's bar keeps this one colour all along.
constexpr Tint kHealthyColour{0.45f, 0.9f, 0.3f, 1.0f};

Tint HealthColour(float fraction) {
    // The limits belong to the lower band: exactly half health is already yellow and exactly a
    // quarter is red.
    if (fraction > 0.5f) return kHealthyColour;
    if (fraction > 0.25f) return {1.0f, 0.78f, 0.2f, 1.0f};
    return {1.0f, 0.3f, 0.2f, 1.0f};
}

// A bar of half size (hw, hh) at (x, y) filled from the left.
void Bar(float x, float y, float hw, float hh, float fraction) {
    if (fraction < 0.0f) fraction = 0.0f;
    if (fraction > 1.0f) fraction = 1.0f;
    // The dark track is one unit larger on each side, which leaves a border around the fill.
    Quad(sHud.quad, nullptr, x, y, hw + 1.0f, hh + 1.0f, {0.08f, 0.05f, 0.03f, 0.85f});
    // The centre moves with the width to hold the left end still: at x 0 with hw 15 and fraction
    // 0.4, the half width is 6 and the centre -9, so the fill runs from -15 to -3.
    if (fraction > 0.0f) Quad(sHud.quad, nullptr, x - hw + hw * fraction, y, hw * fraction, hh, HealthColour(fraction));
}

void DrawMonsterBars() {
    for (const auto& m : gWaveSpawner.monsters) {
        // Only wounded, living monsters get a bar. The maxHealth test also keeps the division
        // below from dividing by zero.
        if (m->health <= 0 || m->health >= m->maxHealth || m->maxHealth <= 0) continue;
        // The lift follows the monster's size up to 30: size 20 puts the bar 23 units above the
        // centre, size 50 puts it at 33.
        const float lift = (m->size < 30.0f ? m->size : 30.0f) + 3.0f;
        Bar(m->position.x, m->position.y + lift, 15.0f, 2.0f,
            static_cast<float>(m->health) / static_cast<float>(m->maxHealth));
    }
}

void DrawBossBar() {
    const Monster* boss = nullptr;
    for (const auto& m : gWaveSpawner.monsters) {
        // Role 2 is the boss; the first living one found owns the bar.
        if (m->role == 2 && m->health > 0) {
            boss = m.get();
            break;
        }
    }
    if (boss == nullptr) return;
    const float fraction = boss->maxHealth > 0 ? static_cast<float>(boss->health) / boss->maxHealth : 0.0f;
    // The frame's window is a dark track; the health left goes over it, so the lost part stays dark.
    Image(sHud.bossBar, 0.0f, 280.0f, 150.0f, 20.0f);
    if (fraction > 0.0f) {
        // The fill keeps its left end at -138: at half health it is centred on -69 and ends at 0.
        Quad(sHud.quad, nullptr, -138.0f + 138.0f * fraction, 272.0f, 138.0f * fraction, 6.0f, kHealthyColour);
    }
    // DrawWavePanel can load a different kind into this slot for the coming wave, so the name
    // appears only while the slot holds the level's own boss.
    if (sHud.boss.kind == WaveBossKind(gCurrentLevel)) Image(sHud.boss.name, 0.0f, 289.0f, 60.0f, 9.0f);
}

void DrawCrystalNumber() {
    if (!gCrystal) return;
    // Health below zero is shown as 0.
    const int health = gCrystal->health > 0 ? gCrystal->health : 0;
    Image(sHud.plate, 360.0f, -146.0f, 32.0f, 13.0f);
    Number(std::to_string(health), 360.0f, -146.0f, 6.0f, 9.0f);
}

// The narrow panel stacks its row: the kind's first frame with its count or the boss tag beside it,
// the name under both.
void DrawKindRow(const KindImages& k, const std::string& count, bool boss) {
    const float x = kWavePanelX, y = kWavePanelY + 20.0f;
    // The sheet is tested because Quad would otherwise draw a plain white square in its place.
    if (k.sheet != nullptr) Quad(k.cell, k.sheet, x - 18.0f, y, 16.0f, 16.0f);
    if (boss) {
        Image(sHud.bossTag, x + 20.0f, y, 20.0f, 8.0f);
    } else {
        Number(count, x + 20.0f, y, 6.0f, 9.0f);
    }
    Image(k.name, x, y - 28.0f, 40.0f, 6.0f);
}

// Endless waves bring other kinds than the level's own; their images are loaded as they first come.
void FollowKind(KindImages& k, MonsterKind kind) {
    // Images are read from disk only when the kind changes. A wave without such a monster keeps
    // the last ones for later use.
    if (kind == KIND_NONE || kind == k.kind) return;
    // The old images must go first, since the assignment overwrites the only pointers to them.
    Drop(k);
    k = LoadKind(kind);
}

void DrawWavePanel() {
    Image(sHud.wavePanel, kWavePanelX, kWavePanelY, kWavePanelHalfW, kWavePanelHalfH);
    const WaveContents next = WaveContentsOf(gCurrentLevel, gWaveNumber + 1);
    FollowKind(sHud.regular, next.regular);
    FollowKind(sHud.boss, next.boss);
    if (next.regularCount > 0) {
        DrawKindRow(sHud.regular, "x" + std::to_string(next.regularCount), false);
    }
    if (next.bossCount > 0) DrawKindRow(sHud.boss, "", true);
    const bool hot = Hovered(HudStartNowBox());
    Image(sHud.startNow[hot ? 1 : 0], kStartNowX, kStartNowY, kStartNowHalfW, kStartNowHalfH);
}

void DrawSpeedButton() {
    // A speed outside 1..3 is shown as 1, which keeps the index below within 0..2.
    const int speed = gGameSpeed >= 1 && gGameSpeed <= 3 ? gGameSpeed : 1;
    const bool hot = Hovered(HudSpeedButtonBox());
    Image(sHud.speed[speed - 1][hot ? 1 : 0], kSpeedButtonX, kSpeedButtonY, kSpeedButtonHalf, kSpeedButtonHalf);
}

}  // namespace

// The tests run in order of precedence: a blocked drop is refused even if a merge is pending, and
// a merge is reported before the target's state is examined, as its tile is not free. Dropping
// back on the origin tile counts as valid although that tile is occupied.
DropMark HudDropMark() {
    if (!ValidTower(gSelectedTower)) return DROP_NONE;
    if (gDropBlocked) return DROP_REFUSED;
    if (gMergePending) return DROP_MERGE;
    // The release refuses a free tile that a wave start has built on meanwhile.
    if (gOriginTile != gTargetTile && TileIndexValid(gTargetTile) && gTiles[gTargetTile]->state != TILE_FREE) {
        return DROP_REFUSED;
    }
    return DROP_VALID;
}

void HudLoad() {
    // Freeing first lets HudLoad be called again for another level without losing the images
    // already held.
    HudFree();
    sHud.quad = MakeQuadMesh(1.0f, 1.0f);
    sHud.digitQuad = MakeQuadMesh(1.0f / kDigitCells, 1.0f);
    for (int n = 0; n < 3; ++n) {
        sHud.speed[n][0] = Load("btnSpeed" + std::to_string(n + 1) + "U.png");
        sHud.speed[n][1] = Load("btnSpeed" + std::to_string(n + 1) + "H.png");
    }
    sHud.startNow[0] = Load("btnStartNowU.png");
    sHud.startNow[1] = Load("btnStartNowH.png");
    sHud.ring[0] = Load("hudRange1.png");
    sHud.ring[1] = Load("hudRange2.png");
    sHud.mark[0] = Load("hudMarkValid.png");
    sHud.mark[1] = Load("hudMarkMerge.png");
    sHud.mark[2] = Load("hudMarkRefused.png");
    sHud.tier[0] = Load("hudTier1.png");
    sHud.tier[1] = Load("hudTier2.png");
    sHud.tierLabel[0] = Load("hudTierLabel1.png");
    sHud.tierLabel[1] = Load("hudTierLabel2.png");
    sHud.wavePanel = Load("hudWaveCard.png");
    sHud.bossTag = Load("hudBossTag.png");
    sHud.digits = Load("hudDigits.png");
    sHud.bossBar = Load("hudBossBar.png");
    sHud.plate = Load("hudPlate.png");
    // The slots start with the level's own kinds; FollowKind changes them when a coming wave
    // brings others.
    sHud.regular = LoadKind(WaveRegularKind(gCurrentLevel));
    sHud.boss = LoadKind(WaveBossKind(gCurrentLevel));
    sHud.loaded = true;
}

// Each pointer becomes null and loaded is cleared, so HudDraw does nothing until the next HudLoad
// and a second call here is harmless.
void HudFree() {
    Drop(sHud.quad);
    Drop(sHud.digitQuad);
    for (auto& pair : sHud.speed) {
        Drop(pair[0]);
        Drop(pair[1]);
    }
    for (ZKGfxTexture*& t : sHud.startNow) Drop(t);
    for (ZKGfxTexture*& t : sHud.ring) Drop(t);
    for (ZKGfxTexture*& t : sHud.mark) Drop(t);
    for (ZKGfxTexture*& t : sHud.tier) Drop(t);
    for (ZKGfxTexture*& t : sHud.tierLabel) Drop(t);
    Drop(sHud.wavePanel);
    Drop(sHud.bossTag);
    Drop(sHud.digits);
    Drop(sHud.bossBar);
    Drop(sHud.plate);
    Drop(sHud.regular);
    Drop(sHud.boss);
    sHud.loaded = false;
}

void HudDraw() {
    // Nothing is drawn before loading or once the level is decided.
    if (!sHud.loaded || gLevelWon || gLevelLost) return;
    DrawTierMarks();
    DrawMonsterBars();
    // A drag keeps its marks while the game is paused, but the hover ring needs a running game and
    // no drag. Marks on the board come before the panels, so the panels are drawn over them.
    if (ValidTower(gSelectedTower)) {
        DrawDragMarks();
    } else if (!gPaused) {
        DrawHover();
    }
    DrawBossBar();
    DrawCrystalNumber();
    if (HudWavePanelShown()) DrawWavePanel();
    if (!gPaused && HudSpeedButtonShown()) DrawSpeedButton();
    OffersDraw();
}
