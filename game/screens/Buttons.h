// Buttons.h -- textured quad buttons of the menus, overlays and the play state.
#pragma once

#include <memory>

#include "GameObject.h"
#include "zorvik/ZKVec2.h"

class Buttons : public GameObject {
public:
    ZKVec2 position = {0.0f, 0.0f};  // centre in world units
    float halfSize = 0.0f;           // half-height of the hover box; every button uses 30
    int buttonType = 0;              // index in the owning screen's list

    ~Buttons() override;

    // Each setter drops the current image and loads the file for the index
    // afresh, even when the index is the same; an index outside the set
    // leaves the button untextured.
    void SetMenuTexture(int index);
    void SetConfirmTexture(int index);
    void SetBackContinueTexture(int index);
    void SetBackRestartTexture(int index);
    void SetLevelTexture(int index);
    void SetLeafTexture(int index);

    // Hover boxes around `position`: wide is 1.7 x halfSize across, square is halfSize. Setting one also
    // offers the button to the pad's focus, as asking IsHovered does.
    void SetWideBox();
    void SetSquareBox();

    // True when `cursor` (a zero-size box) lies in `box`, edges included. Asking also offers the
    // button to the pad's focus for the next frame (Focus.h).
    bool IsHovered(const BoundingBox& cursor) const;
};

// Builds a button the way every screen does: halfSize 30, type, position,
// transform scale (scaleX, scaleY) at (x, y), mesh. No image yet.
std::unique_ptr<Buttons> ButtonsCreate(int buttonType, float x, float y, float scaleX,
                                       float scaleY);

// Shows the image "./Resources/<name>.png" on button, loading it only when the button shows another:
// for screens whose images change rarely but are chosen every frame.
void ButtonsShowImage(Buttons& button, const char* name);
