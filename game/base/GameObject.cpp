// GameObject.cpp -- base object defaults, the default quad, the box test and the drawer.
#include "GameObject.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zorvik/ZKFrameRateController.h"
#include "zorvik/ZKGraphics.h"
#include "zorvik/ZKMath.h"

// Holds the helpers and defaults behind drawn objects. An object starts with an identity transform
// and no mesh; SetMesh then builds its quad through BuildQuadMesh, SetPositionScale places it, and
// ObjectDrawer::Draw hands its texture, transform and tint to the renderer. The mesh belongs to
// the object and goes with it, while textures are released through DropTexture by whoever loaded
// them. A mesh that cannot be built ends the process, so code after SetMesh need not test for
// null.
bool BoxesOverlap(const BoundingBox& a, const BoundingBox& b) {
    // Strict comparisons: touching edges and corners count as overlap.
    if (b.min.x > a.max.x || a.min.x > b.max.x) {
        return false;
    }
    if (b.min.y > a.max.y || a.min.y > b.max.y) {
        return false;
    }
    return true;
}

void StepTowards(ZKVec2& position, const ZKVec2& target, float speed) {
    // The target gives only the direction; the step length stays 0.5 * speed whatever the
    // distance. With speed 2 and a target straight to the right, the angle is 0 and x grows by 1.
    const double angle = ZKAtan2D(static_cast<double>(target.y - position.y),
                                    static_cast<double>(target.x - position.x));
    position.x += static_cast<float>(ZKCosD(angle) * 0.5) * speed;
    position.y += static_cast<float>(ZKSinD(angle) * 0.5) * speed;
}

void DropTexture(ZKGfxTexture*& texture) {
    if (texture != nullptr) {
        ZKGfxTextureUnload(texture);
        texture = nullptr;
    }
}

void LoadTextureFromSet(ZKGfxTexture*& texture, const char* const* files, int count, int index) {
    // The old texture goes before the range check, so a bad index leaves null and not the previous
    // image.
    DropTexture(texture);
    if (index < 1 || index > count) return;
    // The index counts from 1: index 1 loads files[0].
    const std::string path = std::string("./Resources/") + files[index - 1];
    texture = ZKGfxTextureLoad(path.c_str());
}

void GameObjectMeshFailed(int line, const char* func, const char* file, const char* what) {
    std::printf("ZK_ASSERT_MESG: %s\nLine: %d\nFunc: %s\nFile: %s\n", what, line, func, file);
    std::printf("Mesg: fail to create object!!");
    std::printf("\n");
    std::fflush(stdout);
    std::exit(1);
}

GameObject::GameObject() {
    ZKMtx33Identity(&transform);
}

GameObject::~GameObject() {
    if (mesh != nullptr) {
        ZKGfxMeshFree(mesh);
        mesh = nullptr;
    }
}

void GameObject::SetMesh() {
    BuildQuadMesh(1.0f, 1.0f, __LINE__, "GameObject::SetMesh", "GameObject");
}

void GameObject::BuildQuadMesh(float u, float v, int line, const char* func, const char* file) {
    ZKGfxVertexList* pMesh = MakeQuadMesh(u, v);
    if (pMesh == nullptr) {
        GameObjectMeshFailed(line, func, file);
    }
    mesh = pMesh;
}

ZKGfxVertexList* MakeQuadMesh(float u, float v) {
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    ZKGfxMeshStart();
    // The two triangles share the diagonal from bottom right to top left. The bottom corners take
    // v because v = 0 is the image's top; u = 0.25, v = 1 shows its left quarter.
    ZKGfxTriAdd(-1.0f, -1.0f, kWhite, 0.0f, v,
                1.0f, -1.0f, kWhite, u, v,
                -1.0f, 1.0f, kWhite, 0.0f, 0.0f);
    ZKGfxTriAdd(1.0f, -1.0f, kWhite, u, v,
                1.0f, 1.0f, kWhite, u, 0.0f,
                -1.0f, 1.0f, kWhite, 0.0f, 0.0f);
    return ZKGfxMeshEnd();
}

void GameObject::SetPositionScale(float x, float y, float scale) {
    // Scaling comes first so that x and y stay in world units: scale 25 gives a quad 50 units wide
    // centred on (x, y).
    ZKMtx33Scale(&transform, scale, scale);
    ZKMtx33TransApply(&transform, &transform, x, y);
}

void ObjectDrawer::Draw(const GameObject* object, float cellsX, float cellsY) {
    if (object == nullptr || object->mesh == nullptr) {
        return;
    }
    if (object->texture == nullptr) {
        ZKGfxSetRenderMode(ZK_RENDER_MODE_COLOR);
    } else {
        // Checked per textured draw, so a drawer with many objects advances
        // several cells in such a frame.
        if (ZKFrameRateControllerGetFrameCount() % 30 == 0) {
            ++animationCell;
            if (animationCell >= 10) {
                animationCell = 0;
            }
        }
        ZKGfxSetRenderMode(ZK_RENDER_MODE_TEXTURE);
        ZKGfxSetBlendMode(ZK_BLEND_MODE_ALPHA);
        ZKGfxTexture* image = (object->useAltTexture && object->altTexture != nullptr)
                                  ? object->altTexture
                                  : object->texture;
        ZKGfxTextureSet(image, static_cast<float>(animationCell) / cellsX,
                        static_cast<float>(animationCell) / cellsY);
        ZKGfxSetTransparency(1.0f);
    }
    ZKMtx33 copy = object->transform;
    ZKGfxSetTransform(&copy);
    ZKGfxSetTintColor(object->tint.r, object->tint.g, object->tint.b, object->tint.a);
    ZKGfxMeshDraw(object->mesh, ZK_MESH_DRAW_TRIANGLES);
}
