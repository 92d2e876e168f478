// ModePanel.cpp -- the panel of the ways to play a level: its rows, their choice and their picture.
#include "ModePanel.h"

#include "Background.h"
#include "Cursor.h"
#include "Globals.h"
#include "LevelMode.h"
#include "Records.h"
#include "TextLine.h"
#include "zorvik/ZKInput.h"

std::vector<std::unique_ptr<Buttons>> gModeButtons;

namespace {

// World places: the rows from the top of the card down, Back at its foot; a row's texts right of its
// button, the name and the best on one line and what changes under them.
constexpr float kTitleY = 200.0f;
constexpr float kFirstRowY = 145.0f;
constexpr float kRowStep = 62.0f;
constexpr float kBackY = -228.0f;
constexpr float kButtonX = -240.0f;
constexpr float kTextLeft = -160.0f;
constexpr float kTextRight = 318.0f;
constexpr float kNameHeight = 17.0f;
constexpr float kLineHeight = 13.0f;
constexpr TextColour kInk{0.35f, 0.16f, 0.06f};
constexpr TextColour kSoftInk{0.50f, 0.30f, 0.14f};
constexpr TextColour kGold{0.62f, 0.40f, 0.02f};

struct PanelState {
    bool open = false;
    int level = 1;
    std::vector<ModeRow> rows;
    std::unique_ptr<Background> card;
    int hovered = -1;  // button under the cursor this frame, -1 none
    bool enterArmed = false;  // Enter seen up since the panel opened
};
PanelState sPanel;

// Its own drawer: the menu's animation cell must not count these draws.
ObjectDrawer sPanelDrawer;

std::string StarsText(int stars) { return std::to_string(stars) + (stars == 1 ? " star" : " stars"); }

const char* ButtonImage(ModeRowKind kind, bool lit) {
    switch (kind) {
        case MODE_ROW_PLAY: return lit ? "btnPlayH" : "btnPlayU";
        case MODE_ROW_CHALLENGE: return lit ? "btnChallengeH" : "btnChallengeU";
        case MODE_ROW_ENDLESS: return lit ? "btnEndlessH" : "btnEndlessU";
    }
    return "";
}

int BackIndex() { return static_cast<int>(sPanel.rows.size()); }

// Enter pressed while the panel is open: a press from before it (the loading strip's skip) chooses
// nothing, and Alt+Enter belongs to the window. The press is swallowed, so the next screen does not
// take it for its own skip.
bool EnterPressed() {
    if (!ZKInputCheckCurr(ZK_VK_RETURN)) {
        sPanel.enterArmed = true;
        return false;
    }
    if (ZKInputCheckCurr(ZK_VK_MENU)) {
        sPanel.enterArmed = false;
        return false;
    }
    if (!sPanel.enterArmed) return false;
    ZKInputSwallow(ZK_VK_RETURN);
    return true;
}

void Choose(int row) {
    const ModeRow& r = sPanel.rows[static_cast<size_t>(row)];
    switch (r.kind) {
        case MODE_ROW_PLAY: gLevelMode = PlainMode(); break;
        case MODE_ROW_CHALLENGE: gLevelMode = ChallengeMode(sPanel.level, r.challenge); break;
        case MODE_ROW_ENDLESS: gLevelMode = EndlessMode(sPanel.level); break;
    }
    // What the level button's click did before the panel stood between.
    gCurrentLevel = sPanel.level;
    gNextState = STATE_NEXT_SCREEN;
    ModePanelClose();
}

// Left-aligned at x, or right-aligned when right is set.
void DrawText(const std::string& text, float x, float y, float height, TextColour colour, bool right = false) {
    const float half = 0.5f * TextLineWidth(text.c_str(), height);
    TextLineDraw(text.c_str(), right ? x - half : x + half, y, height, colour, false);
}

}  // namespace

std::vector<ModeRow> ModePanelRows(int level) {
    std::vector<ModeRow> rows;
    if (level < 1 || level > 6) return rows;
    const int stars = gLevelStars[level - 1];
    rows.push_back({MODE_ROW_PLAY, -1, "The level", "As it always plays: nothing changes.",
                    stars > 0 ? "Best: " + StarsText(stars) : "Not won yet", stars > 0});
    for (int i = 0; i < ChallengeCount(level); ++i) {
        const ChallengeInfo& info = ChallengeOf(level, i);
        const int best = RecordsChallengeBest(level, info.id);
        rows.push_back({MODE_ROW_CHALLENGE, i, info.name, info.line,
                        best > 0 ? "Won with " + StarsText(best) : "Not won yet", best > 0});
    }
    const int waves = RecordsEndlessBest(level);
    rows.push_back({MODE_ROW_ENDLESS, -1, "Endless",
                    "Waves keep coming past the last, each harder, until the crystal falls.",
                    waves > 0 ? "Best: " + std::to_string(waves) + (waves == 1 ? " wave" : " waves") + " cleared"
                              : "No wave cleared yet",
                    waves > 0});
    return rows;
}

void ModePanelOpen(int level) {
    ModePanelClose();
    sPanel.open = true;
    sPanel.level = level;
    sPanel.rows = ModePanelRows(level);
    sPanel.hovered = -1;
    sPanel.enterArmed = false;
    for (size_t i = 0; i < sPanel.rows.size(); ++i) {
        gModeButtons.push_back(ButtonsCreate(static_cast<int>(i), kButtonX, kFirstRowY - kRowStep * float(i), 60.0f, 30.0f));
    }
    gModeButtons.push_back(ButtonsCreate(BackIndex(), 0.0f, kBackY, 60.0f, 30.0f));
    if (sPanel.card == nullptr) BackgroundCreate(sPanel.card, 400.0f, 300.0f, 0.0f, 0.0f, "modeBG.png");
}

void ModePanelClose() {
    sPanel.open = false;
    sPanel.rows.clear();
    sPanel.hovered = -1;
    gModeButtons.clear();
}

bool ModePanelIsOpen() { return sPanel.open; }

int ModePanelLevel() { return sPanel.level; }

int ModePanelHighlighted() { return sPanel.hovered >= 0 ? sPanel.hovered : 0; }

void ModePanelUpdate() {
    if (!sPanel.open) return;
    const BoundingBox cursor = CursorBox();
    sPanel.hovered = -1;
    for (auto& button : gModeButtons) {
        button->SetWideBox();
        if (sPanel.hovered < 0 && button->IsHovered(cursor)) sPanel.hovered = button->buttonType;
    }
    const int lit = ModePanelHighlighted();
    for (auto& button : gModeButtons) {
        const int type = button->buttonType;
        const bool on = type == lit;
        if (type == BackIndex()) {
            button->SetBackContinueTexture(on ? 2 : 1);
        } else {
            ButtonsShowImage(*button, ButtonImage(sPanel.rows[static_cast<size_t>(type)].kind, on));
        }
    }
    if (ZKInputCheckTriggered(ZK_VK_ESCAPE)) {
        ModePanelClose();
        return;
    }
    if (EnterPressed()) {
        Choose(0);
        return;
    }
    if (!CursorClickTriggered() || sPanel.hovered < 0) return;
    if (sPanel.hovered == BackIndex()) {
        ModePanelClose();
    } else {
        Choose(sPanel.hovered);
    }
}

void ModePanelDraw() {
    if (!sPanel.open) return;
    sPanelDrawer.Draw(sPanel.card.get(), 1.0f, 1.0f);
    TextLineDraw(("Level " + std::to_string(sPanel.level)).c_str(), 0.0f, kTitleY, 22.0f, kInk, false);
    for (auto& button : gModeButtons) {
        sPanelDrawer.Draw(button.get(), 1.0f, 1.0f);
        const int type = button->buttonType;
        if (type == BackIndex()) continue;
        const ModeRow& row = sPanel.rows[static_cast<size_t>(type)];
        const float y = button->position.y;
        DrawText(row.name, kTextLeft, y + 3.0f, kNameHeight, kInk);
        DrawText(row.best, kTextRight, y + 3.0f, kLineHeight, row.earned ? kGold : kSoftInk, true);
        DrawText(row.line, kTextLeft, y - 17.0f, kLineHeight, kSoftInk);
    }
}

void ModePanelFree() {
    ModePanelClose();
    sPanel.card.reset();
}
