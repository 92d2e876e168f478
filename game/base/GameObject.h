// GameObject.h -- base of every drawn object, the box test and the drawer.
#pragma once

#include "zorvik/ZKMtx33.h"
#include "zorvik/ZKVec2.h"

struct ZKGfxVertexList;
struct ZKGfxTexture;

// Axis-aligned rectangle in world units.
struct BoundingBox {
    ZKVec2 min;
    ZKVec2 max;
};

// The one hover and hit test of the game: inclusive on every edge, so boxes
// that only touch overlap. A point is a box whose min and max are the point.
bool BoxesOverlap(const BoundingBox& a, const BoundingBox& b);

// Moves position one step of 0.5 * speed units towards target: the angle in double, each
// component's unit step rounded to float before it is scaled, as monsters and arrows move.
void StepTowards(ZKVec2& position, const ZKVec2& target, float speed);

// Unloads the texture, if any, and clears the pointer.
void DropTexture(ZKGfxTexture*& texture);

// Replaces the texture by "./Resources/" + files[index - 1]; an index outside 1..count leaves it
// unset.
void LoadTextureFromSet(ZKGfxTexture*& texture, const char* const* files, int count, int index);

template <int N>
void LoadTextureFromSet(ZKGfxTexture*& texture, const char* const (&files)[N], int index) {
    LoadTextureFromSet(texture, files, N, index);
}

// Multiplies the drawn colour, 0..1 per channel.
struct TintColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

class GameObject {
public:
    // Defaults only; builds no mesh. Creators call SetMesh right after construction.
    GameObject();
    // Frees the mesh; textures are the derived class's to unload.
    virtual ~GameObject();
    // Builds the default quad (-1..1 on both axes, v = 0 at the top) into mesh.
    // Ends the process with the mesh assertion when no mesh can be made.
    virtual void SetMesh();

    // transform = uniform scale, then translation (x, y).
    void SetPositionScale(float x, float y, float scale);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

protected:
    // The quad from (-1, -1) to (1, 1), colour white, showing the image's top-left u by v of the
    // texture (1, 1 for the whole image). A mesh that cannot be made ends the process with the
    // assertion naming func and file.
    void BuildQuadMesh(float u, float v, int line, const char* func, const char* file);

public:
    BoundingBox box{};
    TintColor tint;
    bool useAltTexture = false;
    ZKGfxVertexList* mesh = nullptr;   // owned
    ZKGfxTexture* texture = nullptr;   // not freed here
    ZKGfxTexture* altTexture = nullptr;
    ZKMtx33 transform;
};

// The quad from (-1, -1) to (1, 1), colour white, showing the image's top-left u by v of the texture
// (1, 1 for the whole image; 0, 0 for an untextured quad). Null when no mesh can be made.
ZKGfxVertexList* MakeQuadMesh(float u, float v);

// Prints the mesh assertion block and ends the process with exit code 1.
// func is e.g. "Tile::SetMesh", file the class's source file name, e.g. "Tile"; what names the
// missing mesh.
[[noreturn]] void GameObjectMeshFailed(int line, const char* func, const char* file, const char* what = "pMesh");

// Draws objects through the render state; one animation counter per drawer.
class ObjectDrawer {
public:
    // Nothing without a mesh. Textured objects advance animationCell (0..9)
    // on every draw made in a frame whose count is a multiple of 30, and sample
    // offsets (cell / cellsX, cell / cellsY).
    void Draw(const GameObject* object, float cellsX, float cellsY);

    int animationCell = 0;
};
