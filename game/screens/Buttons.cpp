// Buttons.cpp -- button images and hover boxes.
#include "Buttons.h"

#include <string>

#include "Focus.h"

#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKInput.h"
#include "zorvik/ZKMtx33.h"

namespace {

// Builds quad buttons, swaps their images and keeps the box in which the cursor counts as over
// them. ButtonsCreate gives a mesh but sets neither image nor box, so a screen must set a box
// before it asks IsHovered, and an image before the button shows one. Setting a box and asking
// IsHovered both pass it to FocusOffer, which drops a box equal to one already offered in the
// frame, so doing both adds one choice.
constexpr float kWideFactor = 1.7f;

const char* const kMenuFiles[] = {
    "btnResumeU.png",  "btnResumeH.png",  "btnRestartU.png",   "btnRestartH.png",
    "btnExitU.png",    "btnExitH.png",    "btnHelpU.png",      "btnHelpH.png",
    "btnCreditsU.png", "btnCreditsH.png", "btnMuteU.png",      "btnMuteH.png",
    "btnUnmuteU.png",  "btnUnmuteH.png",  "btnOptionU.png",    "btnOptionH.png",
    "button-pauseU.png", "button-pauseH.png", "btnQuitU.png",  "btnQuitH.png"};
const char* const kConfirmFiles[] = {"btnYesU.png", "btnYesH.png", "btnNoU.png", "btnNoH.png"};
// Files come in pairs, plain then hovered, and indices start at 1: screens pass `hovered ? 2 : 1`
// for Back.
const char* const kBackContinueFiles[] = {"btnBackU.png", "btnBackH.png", "btnContinueU.png",
                                          "btnContinueH.png"};
const char* const kBackRestartFiles[] = {"btnBackU.png", "btnBackH.png", "btnRestartU.png",
                                         "btnRestartH.png"};
// The lock has no hovered twin, so it stands last as index 13 and leaves the pairs intact: level 4
// is 7 plain, 8 hovered.
const char* const kLevelFiles[] = {"btn1U.png", "btn1H.png", "btn2U.png", "btn2H.png", "btn3U.png",
                                   "btn3H.png", "btn4U.png", "btn4H.png", "btn5U.png", "btn5H.png",
                                   "btn6U.png", "btn6H.png", "btnLock.png"};
const char* const kLeafFiles[] = {"LeafColoured.png", "LeafBG.png"};

}  // namespace

Buttons::~Buttons() {
    DropTexture(texture);
}

void Buttons::SetMenuTexture(int index) { LoadTextureFromSet(texture, kMenuFiles, index); }
void Buttons::SetConfirmTexture(int index) { LoadTextureFromSet(texture, kConfirmFiles, index); }
void Buttons::SetBackContinueTexture(int index) { LoadTextureFromSet(texture, kBackContinueFiles, index); }
void Buttons::SetBackRestartTexture(int index) { LoadTextureFromSet(texture, kBackRestartFiles, index); }
void Buttons::SetLevelTexture(int index) { LoadTextureFromSet(texture, kLevelFiles, index); }
void Buttons::SetLeafTexture(int index) { LoadTextureFromSet(texture, kLeafFiles, index); }

// With halfSize 30 the box reaches 51 to each side and 30 up and down: a button at (180, -200)
// reacts from (129, -230) to (231, -170).
void Buttons::SetWideBox() {
    // Narrower than the 120-unit image on purpose: the edges of the art do not react.
    box.min = {position.x - kWideFactor * halfSize, position.y - halfSize};
    box.max = {position.x + kWideFactor * halfSize, position.y + halfSize};
    FocusOffer(box);
}

void Buttons::SetSquareBox() {
    box.min = {position.x - halfSize, position.y - halfSize};
    box.max = {position.x + halfSize, position.y + halfSize};
    FocusOffer(box);
}

bool Buttons::IsHovered(const BoundingBox& cursor) const {
    // Offered before the test and whatever its result, because the pad must be able to reach
    // buttons the cursor is not on.
    FocusOffer(box);
    return BoxesOverlap(box, cursor);
}

std::unique_ptr<Buttons> ButtonsCreate(int buttonType, float x, float y, float scaleX,
                                       float scaleY) {
    auto button = std::make_unique<Buttons>();
    button->halfSize = 30.0f;
    button->buttonType = buttonType;
    button->position = {x, y};
    ZKMtx33Scale(&button->transform, scaleX, scaleY);
    // Applied after the scale, so x and y stay in world units instead of being multiplied by it.
    ZKMtx33TransApply(&button->transform, &button->transform, x, y);
    button->SetMesh();
    return button;
}

void ButtonsShowImage(Buttons& button, const char* name) {
    const std::string file = std::string("./Resources/") + name + ".png";
    // Compares the whole path, so `name` must come without folder or extension.
    if (button.texture != nullptr && button.texture->fileName == file) return;
    DropTexture(button.texture);
    button.texture = ZKGfxTextureLoad(file.c_str());
}
