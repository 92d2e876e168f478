// ZKHeadless.cpp -- the headless mode: meshes and textures as inert handles with their sizes.
#include "ZKHeadlessInternal.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "zorvik/ZKFile.h"
#include "zorvik/ZKSystem.h"

// Stands in for meshes and textures when there is no GPU: callers get ordinary handles that carry
// a vertex count or an id and a file name, and no pixels are kept. A texture load compares the
// file's stat stamp with the remembered one and decodes only when they differ. Both paths end in
// NewTexture, which records the image size under the handle's address. Size queries and the live
// count read that same map, so each texture has to be released through ZKHeadlessTextureUnload.
bool gZKHeadless = false;

namespace {

struct ImageSize {
    int w = 0, h = 0;
};

// Screens choose their images every frame, so a file is decoded once while it stays the same file.
struct KnownFile {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    ImageSize image;
};

struct HeadlessState {
    std::map<std::string, KnownFile> files;
    // A name leaves this set once its file decodes, so a later failure is reported again.
    std::unordered_set<std::string> reported;  // files whose failure was already said
    std::unordered_map<const ZKGfxTexture*, ImageSize> textures;
    // Starts at 1, so the first texture does not get id 0.
    uint32_t nextId = 1;
};
HeadlessState sHeadless;

bool SameFile(const struct stat& st, const KnownFile& known) {
    // All four values must match. Seconds and nanoseconds are folded into one number, so 2 s and 5
    // ns gives 2000000005; the load must store mtimeNs by the same formula.
    return st.st_dev == known.device && st.st_ino == known.inode && st.st_size == known.size &&
           (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec == known.mtimeNs;
}

ZKGfxTexture* NewTexture(const char* fileName, ImageSize size) {
    ZKGfxTexture* texture = new ZKGfxTexture;
    // Zeroing comes before the fields are set; a texture made from memory passes a null name and
    // keeps an all-zero fileName.
    std::memset(texture, 0, sizeof *texture);
    texture->pTextureId = new uint32_t(sHeadless.nextId++);
    if (fileName != nullptr) std::strcpy(texture->fileName, fileName);
    sHeadless.textures[texture] = size;
    return texture;
}

// A file that failed before is asked for again every frame; one message per file is enough.
bool DecodeQuietly(const char* fileName, std::vector<unsigned char>& rgba, ImageSize& size) {
    std::vector<unsigned char> bytes;
    std::string reason;
    // The decoder runs only if the read succeeded, and the reason for a failed read is dropped
    // here.
    return ZKFileRead(fileName, ZK_FILE_MAX_IMAGE_BYTES, bytes, reason) &&
           ZKGfxDecodePng(bytes.data(), bytes.size(), rgba, size.w, size.h, nullptr);
}

}  // namespace

void ZKSysSetHeadless(bool headless) { gZKHeadless = headless; }

bool ZKSysIsHeadless() { return gZKHeadless; }

int ZKHeadlessGfxInit(int width, int height) {
    gZKWinWidth = width;
    gZKWinHeight = height;
    ZKGfxSetCamPosition(gZKCamPosX, gZKCamPosY);
    gZKRenderMode = 0;
    return 1;
}

ZKGfxVertexList* ZKHeadlessMeshEnd() {
    ZKGfxVertexList* mesh = new ZKGfxVertexList;
    mesh->buffers = new unsigned int[3]{0, 0, 0};
    // Taken before ZKGfxReset, so the count belongs to the batch being ended.
    mesh->vertexCount = ZKGfxPendingVertexCount();
    ZKGfxReset();
    return mesh;
}

void ZKHeadlessMeshFree(ZKGfxVertexList* pMesh) {
    if (pMesh == nullptr) return;
    delete[] pMesh->buffers;
    delete pMesh;
}

ZKGfxTexture* ZKHeadlessTextureLoad(const char* fileName) {
    if (fileName == nullptr || std::strlen(fileName) > 255) return nullptr;
    struct stat st;
    // Stamped before decoding: if the file is replaced meanwhile, the older stamp will not match
    // next time and the file is decoded again.
    const bool stamped = stat(fileName, &st) == 0;
    auto known = sHeadless.files.find(fileName);
    if (stamped && known != sHeadless.files.end() && SameFile(st, known->second)) {
        return NewTexture(fileName, known->second.image);
    }
    // Reached when the stamp differs or stat failed; the old size must not outlive either.
    if (known != sHeadless.files.end()) sHeadless.files.erase(known);

    // Decoded as a windowed load would, so the same files fail with the same lines.
    std::vector<unsigned char> rgba;
    ImageSize size;
    const bool speak = sHeadless.reported.count(fileName) == 0;
    const bool ok = speak ? ZKGfxDecodePngFile(fileName, rgba, size.w, size.h) : DecodeQuietly(fileName, rgba, size);
    if (!ok) {
        sHeadless.reported.insert(fileName);
        return nullptr;
    }
    sHeadless.reported.erase(fileName);
    // Without a stamp there is nothing to compare later, so the size is not remembered.
    if (stamped) {
        KnownFile file;
        file.device = st.st_dev;
        file.inode = st.st_ino;
        file.size = st.st_size;
        file.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        file.image = size;
        sHeadless.files[fileName] = file;
    }
    return NewTexture(fileName, size);
}

ZKGfxTexture* ZKHeadlessTextureLoadFromMemory(const void* pPixels, int width, int height) {
    // The sides are checked before the product, so no negative value reaches the size_t casts,
    // where it would turn huge.
    if (pPixels == nullptr || width <= 0 || height <= 0 || width > ZK_GFX_MAX_IMAGE_SIDE ||
        height > ZK_GFX_MAX_IMAGE_SIDE || size_t(width) * size_t(height) > ZK_GFX_MAX_IMAGE_PIXELS) {
        std::printf("gfx: texture from memory refused (%s, %dx%d)\n",
                    pPixels == nullptr ? "no pixels" : "bad size", width, height);
        return nullptr;
    }
    return NewTexture(nullptr, ImageSize{width, height});
}

void ZKHeadlessTextureUnload(ZKGfxTexture* pTexture) {
    if (pTexture == nullptr) return;
    // The entry goes with the texture, otherwise the count would stay too high and a freed handle
    // would still report a size.
    sHeadless.textures.erase(pTexture);
    delete pTexture->pTextureId;
    delete pTexture;
}

bool ZKHeadlessTextureSize(const ZKGfxTexture* pTexture, int* width, int* height) {
    // The pointer serves only as a key and is not dereferenced; when it is not found, the outputs
    // stay untouched.
    auto found = sHeadless.textures.find(pTexture);
    if (found == sHeadless.textures.end()) return false;
    if (width != nullptr) *width = found->second.w;
    if (height != nullptr) *height = found->second.h;
    return true;
}

unsigned int ZKHeadlessTextureCount() { return unsigned(sHeadless.textures.size()); }
