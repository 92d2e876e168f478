// SaveNotice.cpp -- a short notice over any screen after the progress file could not be saved.
#include "SaveNotice.h"

#include <string>

#include "Scores.h"
#include "zorvik/ZKGraphics.h"

namespace {

struct NoticeState {
    unsigned seenFailures = 0;
    int framesLeft = 0;
    ZKGfxFont font = 0;
    bool fontTried = false;
};
NoticeState sNotice;

// Dark shadow first, so the text reads on the light menu and on the board alike.
void PrintShadowed(const char* text, int x, int y) {
    ZKGfxPrint(sNotice.font, text, x + 1, y - 1, 0.0f, 0.0f, 0.0f);
    ZKGfxPrint(sNotice.font, text, x, y, 1.0f, 0.85f, 0.3f);
}

}  // namespace

void SaveNoticeDraw() {
    const unsigned failures = ScoresFailedSaves();
    if (failures != sNotice.seenFailures) {
        sNotice.seenFailures = failures;
        sNotice.framesLeft = kSaveNoticeFrames;
    }
    if (sNotice.framesLeft <= 0) return;
    --sNotice.framesLeft;
    if (!sNotice.fontTried) {
        sNotice.fontTried = true;
        sNotice.font = ZKGfxCreateFont("DejaVu Sans", 16, true, false);
    }
    // The world's top-left corner, clear of the pause button and the banners.
    const std::string first = std::string("Progress not saved: ") + ScoresLastSaveFailure();
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    PrintShadowed(first.c_str(), -390, 280);
    PrintShadowed("This run's stars are kept; leaving a level saves again.", -390, 260);
}

int SaveNoticeFramesLeft() {
    return sNotice.framesLeft;
}

void SaveNoticeFree() {
    if (sNotice.font != 0) ZKGfxDestroyFont(sNotice.font);
    sNotice.font = 0;
    sNotice.fontTried = false;
}
