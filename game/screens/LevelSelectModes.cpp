// LevelSelectModes.cpp -- challenge marks, the run of the day and the records' problem line on the level select.
#include "LevelSelectModes.h"

#include "Background.h"
#include "Cursor.h"
#include "Globals.h"
#include "Records.h"
#include "Stars.h"
#include "TextLine.h"

std::unique_ptr<Buttons> gDailyButton;

namespace {

// Under each open level button's rim, a small crystal per challenge: lit when won.
constexpr float kMarkDrop = 38.0f;
constexpr float kMarkStep = 17.0f;
constexpr float kMarkHalfSize = 8.0f;
// The day's button on the meadow at the lower left, its lines above it.
constexpr float kDailyX = -300.0f;
constexpr float kDailyY = -245.0f;
constexpr float kDailyLineY[3] = {-170.0f, -189.0f, -208.0f};
constexpr float kDailyLineHeight[3] = {15.0f, 13.0f, 13.0f};
constexpr float kTextMargin = 14.0f;
constexpr TextColour kCream{1.0f, 0.95f, 0.8f};
constexpr TextColour kWarn{1.0f, 0.85f, 0.3f};

struct ModesState {
    DailyRun day;
    std::unique_ptr<Background> mark;
};
ModesState sModes;
// Its own drawer: the menu's animation cell must not see these draws.
ObjectDrawer sModesDrawer;

std::string StarsText(int stars) { return std::to_string(stars) + (stars == 1 ? " star" : " stars"); }

}  // namespace

void LevelSelectModesInit() {
    sModes.day = DailyRunToday();
    gDailyButton = ButtonsCreate(0, kDailyX, kDailyY, 60.0f, 30.0f);
}

const DailyRun& LevelSelectDay() { return sModes.day; }

void LevelSelectSetDay(const DailyRun& run) { sModes.day = run; }

std::vector<bool> LevelSelectChallengeMarks(int level) {
    std::vector<bool> marks;
    for (int i = 0; i < ChallengeCount(level); ++i) marks.push_back(RecordsChallengeBest(level, ChallengeOf(level, i).id) > 0);
    return marks;
}

std::string LevelSelectDayTitle() {
    const DailyRun& d = sModes.day;
    return "Level " + std::to_string(d.level) + ", " + ChallengeOf(d.level, d.challenge).name;
}

std::string LevelSelectDayBest() {
    const DailyRun& d = sModes.day;
    if (!LevelOpen(d.level)) return "Opens with a star in level " + std::to_string(d.level - 1);
    const DayRecord* record = RecordsDayOf(d.year, d.month, d.day);
    if (record == nullptr) return "Not played yet today";
    return record->stars > 0 ? "Best today: won with " + StarsText(record->stars) : "Best today: not won yet";
}

void LevelSelectModesUpdate(const BoundingBox& cursor) {
    if (!gDailyButton) return;
    gDailyButton->SetWideBox();
    const bool hovered = gDailyButton->IsHovered(cursor);
    ButtonsShowImage(*gDailyButton, hovered ? "btnTodayH" : "btnTodayU");
    const DailyRun& d = sModes.day;
    if (!hovered || !CursorClickTriggered() || !LevelOpen(d.level)) return;
    gLevelMode = DailyMode(d);
    gCurrentLevel = d.level;
    gNextState = STATE_NEXT_SCREEN;
}

void LevelSelectModesDraw(const std::vector<std::unique_ptr<Buttons>>& levelButtons) {
    if (sModes.mark == nullptr) BackgroundCreate(sModes.mark, kMarkHalfSize, kMarkHalfSize, 0.0f, 0.0f, "crystal.png");
    for (const auto& button : levelButtons) {
        const int level = button->buttonType + 1;
        if (!LevelOpen(level)) continue;
        const std::vector<bool> marks = LevelSelectChallengeMarks(level);
        const float left = button->position.x - 0.5f * kMarkStep * float(marks.size() - 1);
        for (size_t i = 0; i < marks.size(); ++i) {
            BackgroundPlace(*sModes.mark, kMarkHalfSize, kMarkHalfSize, left + kMarkStep * float(i),
                            button->position.y - kMarkDrop);
            // Not yet won: a dark, half-seen crystal, so the count shows from the start.
            sModes.mark->tint = marks[i] ? TintColor{1.0f, 1.0f, 1.0f, 1.0f} : TintColor{0.25f, 0.25f, 0.3f, 0.6f};
            sModesDrawer.Draw(sModes.mark.get(), 1.0f, 1.0f);
        }
    }
    if (gDailyButton) {
        // Greyed while the day's level is locked: a click on it does nothing then.
        const float shade = LevelOpen(sModes.day.level) ? 1.0f : 0.55f;
        gDailyButton->tint = TintColor{shade, shade, shade, 1.0f};
        sModesDrawer.Draw(gDailyButton.get(), 1.0f, 1.0f);
        const std::string lines[3] = {"Run of the day", LevelSelectDayTitle(), LevelSelectDayBest()};
        for (int i = 0; i < 3; ++i) {
            // Over the button, kept inside the world's left edge.
            const float half = 0.5f * TextLineWidth(lines[i].c_str(), kDailyLineHeight[i]) + kTextMargin;
            const float x = kDailyX - half < -400.0f ? -400.0f + half : kDailyX;
            TextLineDraw(lines[i].c_str(), x, kDailyLineY[i], kDailyLineHeight[i], kCream, true);
        }
    }
    const std::string& problem = RecordsProblem();
    if (!problem.empty()) TextLineDraw(problem.c_str(), 0.0f, -290.0f, 13.0f, kWarn, true);
}

void LevelSelectModesFree() {
    gDailyButton.reset();
    sModes.mark.reset();
}
