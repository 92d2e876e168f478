// Background.h -- image objects: full-screen pictures, panels, the cursor, clouds and banners.
#pragma once

#include <memory>

#include "GameObject.h"

class Background : public GameObject {
public:
    float frameColumns = 1.0f;  // cells across the image; the quad shows one
    float frameRows = 1.0f;     // cells down the image; always 1

    ~Background() override;

    // Quad from (-1, -1) to (1, 1) showing the top-left cell of the strip.
    void SetMesh() override;

    // Setters drop the current image and load the file for the index; an
    // index outside the set leaves the object untextured.
    void SetTutorialTexture(int index);  // 1..3 tutorial pages, 4 and 5 help notes
    void SetCountdownTexture();          // by gCountdownSeconds: 1..3 digits, 4 "s.png"
    void SetWaveTexture(int index);      // 1..3 waves, 4 and 5 level-1 waves, 6 the blank ribbon
    void SetCloudTexture(int index);     // 1..3
    void SetStarTexture(int index);      // 1..3 ratings, 4 the level-select star panel

    // Level pictures: loaded only while the object has no image, never replaced.
    void LoadBG();
    void LoadBG3();
    void LoadBG4();
    void LoadBG5();
    void LoadBG6();

    // Loads `file` (under "./Resources/") only while the object has no image.
    void LoadFixed(const char* file);
};

// Creates a Background into `owner` (deleting what it held): frameColumns,
// transform scale (scaleX, scaleY) at (x, y), then SetMesh. `fixedImage`, when
// given, is loaded before the mesh. Returns the new object.
Background* BackgroundCreate(std::unique_ptr<Background>& owner, float scaleX, float scaleY,
                             float x, float y, const char* fixedImage = nullptr,
                             float frameColumns = 1.0f);

// Rewrites `object`'s transform as scale (scaleX, scaleY) then translation (x, y).
void BackgroundPlace(GameObject& object, float scaleX, float scaleY, float x, float y);
