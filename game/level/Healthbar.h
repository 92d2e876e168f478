// Healthbar.h -- the three objects that show the crystal's health at the right edge.
#pragma once

#include <memory>
#include <vector>

#include "GameObject.h"

class Healthbar : public GameObject {
public:
    Healthbar() = default;
    // Unloads the texture, if any; the base frees the mesh.
    ~Healthbar() override;
};

// 0: green bar (no image), 1: frame, 2: strike flash. Emptied by the play state's Free.
extern std::vector<std::unique_ptr<Healthbar>> gHealthbars;

constexpr int kHealthbarBar = 0;
constexpr int kHealthbarFrame = 1;
constexpr int kHealthbarFlash = 2;

// Appends the three bars, sized for the given crystal health (100 at Init), each with its
// default quad. Needs the GL context.
void CreateHealthbars(int health);
