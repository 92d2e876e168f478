// Background.cpp -- image objects, their image sets and the level pictures.
#include "Background.h"

#include <string>

#include "WaveSpawner.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

namespace {

// Creates image objects and gives them their pictures. BackgroundCreate sets the frame layout,
// places the object, loads a fixed picture if one is named and builds the mesh last, because
// SetMesh divides by the frame counts. Other pictures come from the name sets here, chosen by
// index through the Set methods.
const char* const kTutorialFiles[] = {"tutorial1.png", "tutorial2.png", "tutorial3.png",
                                      "t1help.png", "t2help.png"};
const char* const kCountdownFiles[] = {"1.png", "2.png", "3.png", "s.png"};
const char* const kWaveFiles[] = {"wave1.png", "wave2.png", "wave3.png", "lvl1wave1.png",
                                  "lvl1wave2.png", "waveBlank.png"};
const char* const kCloudFiles[] = {"cloud1.png", "cloud2.png", "cloud3.png"};
const char* const kStarFiles[] = {"1star.png", "2star.png", "3star.png", "lvlStarBG.png"};

std::string ResourcePath(const char* file) { return std::string("./Resources/") + file; }

}  // namespace

Background::~Background() { DropTexture(texture); }

void Background::SetMesh() {
    // Passes one frame's share of the image: 4 columns and 1 row give 0.25 and 1. Neither count
    // may be zero.
    BuildQuadMesh(1.0f / frameColumns, 1.0f / frameRows, 412, "Background::SetMesh", "Background");
}

void Background::SetTutorialTexture(int index) { LoadTextureFromSet(texture, kTutorialFiles, index); }
void Background::SetCountdownTexture() { LoadTextureFromSet(texture, kCountdownFiles, gCountdownSeconds); }
void Background::SetWaveTexture(int index) { LoadTextureFromSet(texture, kWaveFiles, index); }
void Background::SetCloudTexture(int index) { LoadTextureFromSet(texture, kCloudFiles, index); }
void Background::SetStarTexture(int index) { LoadTextureFromSet(texture, kStarFiles, index); }

void Background::LoadFixed(const char* file) {
    // Loads only while no texture is held, so a second call keeps the first picture even for
    // another file.
    if (texture == nullptr) texture = ZKGfxTextureLoad(ResourcePath(file).c_str());
}

void Background::LoadBG() { LoadFixed("BG.png"); }
void Background::LoadBG3() { LoadFixed("BG3.png"); }
void Background::LoadBG4() { LoadFixed("BG4.png"); }
void Background::LoadBG5() { LoadFixed("BG5.png"); }
void Background::LoadBG6() { LoadFixed("BG6.png"); }

void BackgroundPlace(GameObject& object, float scaleX, float scaleY, float x, float y) {
    ZKMtx33Scale(&object.transform, scaleX, scaleY);
    // Works in place on the scaled matrix, so the scale must be set first.
    ZKMtx33TransApply(&object.transform, &object.transform, x, y);
}

Background* BackgroundCreate(std::unique_ptr<Background>& owner, float scaleX, float scaleY,
                             float x, float y, const char* fixedImage, float frameColumns) {
    // Destroys any object the owner held before, so older raw pointers to it dangle. The returned
    // pointer does not own the new one.
    owner = std::make_unique<Background>();
    Background* object = owner.get();
    object->frameColumns = frameColumns;
    object->frameRows = 1.0f;
    BackgroundPlace(*object, scaleX, scaleY, x, y);
    if (fixedImage != nullptr) object->LoadFixed(fixedImage);
    object->SetMesh();
    return object;
}
