// SaveNotice.cpp -- a short notice over any screen after the progress file could not be saved.
#include "SaveNotice.h"

#include <cstdint>
#include <string>

#include "Globals.h"
#include "Scores.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

namespace {

struct NoticeState {
    unsigned seenFailures = 0;
    float secondsLeft = 0.0f;
    ZKGfxFont font = 0;
    ZKGfxVertexList* band = nullptr;  // unit square, dark and half see-through
    bool made = false;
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
        sNotice.secondsLeft = kSaveNoticeSeconds;
    }
    if (sNotice.secondsLeft <= 0.0f) return;
    sNotice.secondsLeft -= gDeltaTime;
    if (!sNotice.made) {
        sNotice.made = true;
        sNotice.font = ZKGfxCreateFont("DejaVu Sans", 18, true, false);
        const uint32_t dark = 0xB0101010u;
        ZKGfxMeshStart();
        ZKGfxTriAdd(-0.5f, -0.5f, dark, 0.0f, 0.0f, 0.5f, -0.5f, dark, 0.0f, 0.0f, 0.5f, 0.5f, dark, 0.0f, 0.0f);
        ZKGfxTriAdd(-0.5f, -0.5f, dark, 0.0f, 0.0f, 0.5f, 0.5f, dark, 0.0f, 0.0f, -0.5f, 0.5f, dark, 0.0f, 0.0f);
        sNotice.band = ZKGfxMeshEnd();
    }
    // Whatever the screen's last draw left (a fade's tint, say) must not dim the notice.
    ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
    ZKGfxSetTransparency(1.0f);
    ZKGfxSetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A band across the top of the world, over the title and clear of the board's pause button.
    ZKMtx33 place;
    ZKMtx33Scale(&place, 800.0f, 56.0f);
    place.m[0][2] = 0.0f;
    place.m[1][2] = 272.0f;
    ZKGfxSetTransform(&place);
    ZKGfxMeshDraw(sNotice.band, ZK_MESH_DRAW_TRIANGLES);
    ZKGfxSetBlendMode(ZK_BLEND_MODE_NONE);
    const std::string first = std::string("Progress not saved to ") + ScoresPath() + ": " + ScoresLastSaveFailure();
    PrintShadowed(first.c_str(), -390, 280);
    PrintShadowed("This run's stars are kept; leaving a level saves again.", -390, 258);
}

bool SaveNoticeShown() {
    return sNotice.secondsLeft > 0.0f;
}

void SaveNoticeFree() {
    if (sNotice.font != 0) ZKGfxDestroyFont(sNotice.font);
    ZKGfxMeshFree(sNotice.band);
    sNotice.font = 0;
    sNotice.band = nullptr;
    sNotice.made = false;
}
