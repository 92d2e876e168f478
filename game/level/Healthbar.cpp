// Healthbar.cpp -- the crystal's health bar, its frame and its strike flash.
#include "Healthbar.h"

#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMtx33.h"

// Builds the crystal's bar, frame and flash as quads in gHealthbars, appended in the order of the
// kHealthbar indices. Each object owns the texture it loads and drops it when destroyed.
std::vector<std::unique_ptr<Healthbar>> gHealthbars;

Healthbar::~Healthbar() {
    DropTexture(texture);
}

namespace {
void AddBar(const char* image, float scaleX, float scaleY, float x, float alpha) {
    auto bar = std::make_unique<Healthbar>();
    if (image != nullptr) {
        bar->texture = ZKGfxTextureLoad(image);
    }
    ZKMtx33Scale(&bar->transform, scaleX, scaleY);
    ZKMtx33TransApply(&bar->transform, &bar->transform, x, 0.0f);
    bar->tint.a = alpha;
    bar->SetMesh();
    gHealthbars.push_back(std::move(bar));
}
}  // namespace

// Health 100 gives a bar scaled to 100 in height and a frame of 130.
void CreateHealthbars(int health) {
    const float h = static_cast<float>(health);
    AddBar(nullptr, 10.0f, h, 350.0f, 1.0f);
    AddBar("./Resources/Layer 24.png", 48.0f, h + 30.0f, 360.0f, 1.0f);
    // Alpha 0 keeps the flash invisible at first.
    AddBar("./Resources/Layer 23.png", 48.0f, h + 30.0f, 360.0f, 0.0f);
}
