// ZKGraphicsTexture.cpp -- PNG decoding, 2D textures with a sprite-sheet offset, and the cache
// that shares one GL texture per image file.
#include "ZKGl.h"
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "zorvik/ZKSystem.h"
#include "ZKGraphicsInternal.h"
#include "ZKHeadlessInternal.h"
#include "zorvik/ZKFile.h"
#include "zorvik/ZKGraphics.h"

namespace {

void Complain(const char* name, const char* reason) {
    if (name != nullptr) std::printf("gfx: cannot load image \"%s\": %s\n", ZKFilePrintable(name).c_str(), reason);
}

bool SizeAcceptable(long long w, long long h) {
    return w > 0 && h > 0 && w <= ZK_GFX_MAX_IMAGE_SIDE && h <= ZK_GFX_MAX_IMAGE_SIDE &&
           size_t(w) * size_t(h) <= ZK_GFX_MAX_IMAGE_PIXELS;
}

bool ReadWholeFile(const char* fileName, std::vector<unsigned char>& bytes, bool speak = true,
                   ZKFileStamp* stamp = nullptr) {
    std::string reason;
    if (ZKFileRead(fileName, ZK_FILE_MAX_IMAGE_BYTES, bytes, reason, stamp)) return true;
    if (speak) Complain(fileName, reason.c_str());
    return false;
}

uint32_t ReadU32Be(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Deflate turns at most 1032 bytes out of each byte it is given, so image data of n bytes cannot
// hold more than about 1032 * n bytes of filtered rows. A header that claims more is a lie: refuse it
// before allocating the pixels it claims. Unreadable structure is left to the decoder to report.
bool ClaimFitsData(const unsigned char* data, size_t size, char* reason, size_t reasonSize) {
    if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
    const uint64_t w = ReadU32Be(data + 16), h = ReadU32Be(data + 20);
    const unsigned depth = data[24], colourType = data[25];
    unsigned channels = 0;
    switch (colourType) {
        case 0: case 3: channels = 1; break;
        case 2: channels = 3; break;
        case 4: channels = 2; break;
        case 6: channels = 4; break;
        default: return true;
    }
    uint64_t imageData = 0;
    for (size_t at = 8; at + 8 <= size;) {
        const uint64_t length = ReadU32Be(data + at);
        const bool idat = std::memcmp(data + at + 4, "IDAT", 4) == 0;
        const uint64_t present = std::min<uint64_t>(length, size - (at + 8));
        if (idat) imageData += present;
        if (length + 12 > size - at) break;
        at += size_t(length) + 12;
    }
    const uint64_t rowBytes = (w * channels * depth + 7) / 8;
    const uint64_t rows = h * (1 + rowBytes);  // each row starts with its filter byte
    if (rows <= imageData * 1032 + 1024) return true;
    std::snprintf(reason, reasonSize, "header claims %llux%llu, more than its %llu bytes of image data hold",
                  (unsigned long long)w, (unsigned long long)h, (unsigned long long)imageData);
    return false;
}

// Screens choose (unload, then load) their button and banner images every frame, so each file
// is decoded once and its GL texture shared by every record loaded from it. Released textures
// stay on the GPU within a budget; a file that changed on disk is read again.
struct CachedTexture {
    std::string name;
    GLuint glName = 0;
    ZKFileStamp stamp;
    size_t bytes = 0;
    int users = 0;
    uint64_t releasedAt = 0;  // order of last release, for eviction
    uint64_t releasedFrame = 0;
    uint64_t takenFrame = 0;  // frame of the last hand-out
    bool nearest = true;      // a filter change is undone before the texture is handed out again
    bool listed = true;       // false once a newer file of the same name replaced it
};

// Enough for the images of the screens being shown, which are chosen again within a frame; what
// no screen asks for again within two seconds goes, so memory follows the screens as it would
// without the cache.
constexpr size_t kMaxKeptTextures = 48;
constexpr size_t kMaxKeptBytes = size_t(32) * 1024 * 1024;
constexpr uint64_t kKeptFrames = 120;

struct TextureCache {
    std::map<std::string, CachedTexture*> byName;
    std::unordered_map<GLuint, CachedTexture*> byGlName;
    // Files that failed, as they were then: asked for again unchanged, they fail again without a
    // read, a decode or a message.
    std::unordered_map<std::string, ZKFileStamp> failed;
    size_t keptCount = 0, keptBytes = 0;
    uint64_t releases = 0;
    uint64_t frames = 0;
    // At process exit the GL may already be gone; only the records go.
    ~TextureCache() {
        for (auto& item : byGlName) delete item.second;
    }
};
TextureCache sCache;

// GL names of textures whose every texel has alpha 255, recorded when their pixels are uploaded.
std::unordered_set<GLuint> sOpaqueTextures;

void RecordOpacity(GLuint name, const unsigned char* rgba, size_t pixels) {
    bool opaque = true;
    for (size_t i = 0; i < pixels && opaque; ++i) opaque = rgba[4 * i + 3] == 255;
    if (opaque) {
        sOpaqueTextures.insert(name);
    } else {
        sOpaqueTextures.erase(name);
    }
}

// Deleting a bound texture unbinds it; pending draws that use it go first.
void DeleteGlTexture(GLuint name) {
    if (name == 0) return;
    ZKGfxFlush();
    sOpaqueTextures.erase(name);
    glDeleteTextures(1, &name);
    ZKGfxTextureChanged(name);
}

void Drop(CachedTexture* entry) {
    if (entry->users == 0 && entry->listed) {
        --sCache.keptCount;
        sCache.keptBytes -= entry->bytes;
    }
    if (entry->listed) sCache.byName.erase(entry->name);
    sCache.byGlName.erase(entry->glName);
    DeleteGlTexture(entry->glName);
    delete entry;
}

// An image released in this frame by a holder that had it since an earlier frame is one a screen
// asks for every frame (unload, then load again): dropping it would only decode it again at once.
bool ReleasedByASteadyHolder(const CachedTexture* e) {
    return e->releasedFrame == sCache.frames && e->takenFrame < sCache.frames;
}

void TrimKept() {
    while (sCache.keptCount > kMaxKeptTextures || sCache.keptBytes > kMaxKeptBytes) {
        CachedTexture* oldest = nullptr;
        for (auto& item : sCache.byName) {
            CachedTexture* e = item.second;
            if (e->users != 0 || ReleasedByASteadyHolder(e)) continue;
            if (oldest == nullptr || e->releasedAt < oldest->releasedAt) oldest = e;
        }
        if (oldest == nullptr) return;
        Drop(oldest);
    }
}

// What a fresh load leaves behind: nearest filtering and no texture bound.
void HandOut(CachedTexture* entry) {
    if (!entry->nearest) {
        ZKGfxFlush();
        glBindTexture(GL_TEXTURE_2D, entry->glName);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        entry->nearest = true;
        ZKGfxTextureChanged(entry->glName);
    }
    if (entry->users == 0) {
        --sCache.keptCount;
        sCache.keptBytes -= entry->bytes;
    }
    ++entry->users;
    entry->takenFrame = sCache.frames;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    if (bound != 0) {
        if (ZKGfxBatchPendingTextured()) ZKGfxFlush();
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

ZKGfxTexture* NewRecord() {
    ZKGfxTexture* texture = new ZKGfxTexture;
    std::memset(texture, 0, sizeof *texture);
    texture->pTextureId = new uint32_t(0);
    return texture;
}

// Upload with nearest filtering; the 2D binding is left at 0.
void Upload(ZKGfxTexture* texture, const void* rgba, int w, int h) {
    // The upload rebinds unit 0, which pending textured draws rely on.
    if (ZKGfxBatchPendingTextured()) ZKGfxFlush();
    glGenTextures(1, texture->pTextureId);
    glBindTexture(GL_TEXTURE_2D, *texture->pTextureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are 4 * w bytes, so the default alignment of 4 already packs them tightly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    RecordOpacity(*texture->pTextureId, static_cast<const unsigned char*>(rgba), size_t(w) * size_t(h));
    ZKGfxTextureChanged(*texture->pTextureId);
}

}  // namespace

bool ZKGfxDecodePng(const unsigned char* data, size_t size, std::vector<unsigned char>& rgba,
                    int& w, int& h, const char* nameForMessages) {
    rgba.clear();
    w = 0;
    h = 0;
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        Complain(nameForMessages, "not a PNG file");
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        Complain(nameForMessages, image.message);
        png_image_free(&image);
        return false;
    }
    if (!SizeAcceptable(image.width, image.height)) {
        char reason[96];
        std::snprintf(reason, sizeof reason, "unsupported size %ux%u", unsigned(image.width),
                      unsigned(image.height));
        Complain(nameForMessages, reason);
        png_image_free(&image);
        return false;
    }
    char claim[128];
    if (!ClaimFitsData(data, size, claim, sizeof claim)) {
        Complain(nameForMessages, claim);
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        Complain(nameForMessages, image.message);
        png_image_free(&image);
        return false;
    }
    w = int(image.width);
    h = int(image.height);
    rgba.swap(pixels);
    return true;
}

bool ZKGfxDecodePngFile(const char* fileName, std::vector<unsigned char>& rgba, int& w, int& h) {
    rgba.clear();
    w = 0;
    h = 0;
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fileName, bytes)) return false;
    return ZKGfxDecodePng(bytes.data(), bytes.size(), rgba, w, h, fileName);
}

ZKGfxTexture* ZKGfxTextureLoad(const char* fileName) {
    const std::string inDataFolder = ZKSysDataPath(fileName);
    if (fileName != nullptr) fileName = inDataFolder.c_str();
    if (gZKHeadless) return ZKHeadlessTextureLoad(fileName);
    if (fileName == nullptr || std::strlen(fileName) > 255) return nullptr;
    const ZKFileStamp stamp = ZKFileStampOf(fileName);
    bool share = stamp.exists;
    auto found = sCache.byName.find(fileName);
    if (found != sCache.byName.end()) {
        CachedTexture* entry = found->second;
        if (stamp.exists && entry->stamp == stamp && (entry->nearest || entry->users == 0)) {
            HandOut(entry);
            ++gZKGfxCounters.textureReuses;
            ZKGfxTexture* texture = NewRecord();
            std::strcpy(texture->fileName, fileName);
            *texture->pTextureId = entry->glName;
            return texture;
        }
        if (!stamp.exists || entry->stamp != stamp) {
            // The file changed or went: the old image lives on only for those who hold it.
            if (entry->users == 0) {
                Drop(entry);
            } else {
                sCache.byName.erase(found);
                entry->listed = false;
            }
        } else {
            // Someone changed this texture's filtering: a new caller gets its own copy.
            share = false;
        }
    }

    // Screens ask for their images every frame; a file that failed is tried again only once it changed.
    auto failed = sCache.failed.find(fileName);
    if (failed != sCache.failed.end() && failed->second == stamp) return nullptr;
    std::vector<unsigned char> bytes, rgba;
    int w = 0, h = 0;
    ZKFileStamp readStamp;
    ++gZKGfxCounters.pngDecodes;
    if (!ReadWholeFile(fileName, bytes, true, &readStamp) ||
        !ZKGfxDecodePng(bytes.data(), bytes.size(), rgba, w, h, fileName)) {
        // What was opened, or (when nothing could be) what the name showed just now.
        sCache.failed[fileName] = readStamp.exists ? readStamp : ZKFileStampOf(fileName);
        return nullptr;
    }
    sCache.failed.erase(fileName);
    ZKGfxTexture* texture = NewRecord();
    std::strcpy(texture->fileName, fileName);
    Upload(texture, rgba.data(), w, h);
    if (share && readStamp == stamp && sCache.byName.count(fileName) == 0) {
        CachedTexture* entry = new CachedTexture;
        entry->name = fileName;
        entry->glName = *texture->pTextureId;
        entry->stamp = readStamp;
        entry->bytes = size_t(w) * size_t(h) * 4;
        entry->users = 1;
        entry->takenFrame = sCache.frames;
        sCache.byName[entry->name] = entry;
        sCache.byGlName[entry->glName] = entry;
    }
    return texture;
}

ZKGfxTexture* ZKGfxTextureLoadFromMemory(const void* pPixels, int width, int height) {
    if (gZKHeadless) return ZKHeadlessTextureLoadFromMemory(pPixels, width, height);
    if (pPixels == nullptr || !SizeAcceptable(width, height)) {
        std::printf("gfx: texture from memory refused (%s, %dx%d)\n",
                    pPixels == nullptr ? "no pixels" : "bad size", width, height);
        return nullptr;
    }
    ZKGfxTexture* texture = NewRecord();
    Upload(texture, pPixels, width, height);
    return texture;
}

// The binding and offset need no flush: merged draws remember the texture they were made with
// and carry their offset in their coordinates.
namespace {

// The record last set: holders of one file share a GL name, and unloading one of them unbinds only
// when it is the one bound, as deleting its own texture would.
const ZKGfxTexture* sBoundRecord = nullptr;

}  // namespace

void ZKGfxTextureSet(ZKGfxTexture* pTexture, float offsetU, float offsetV) {
    if (gZKHeadless) return;
    if (pTexture == nullptr || pTexture->pTextureId == nullptr) {
        sBoundRecord = nullptr;
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    sBoundRecord = pTexture;
    ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, *pTexture->pTextureId);
    if (ps != nullptr && ps->samplerLoc >= 0 && ps->sampler != 0) {
        glUniform1i(ps->samplerLoc, 0);
        ps->sampler = 0;
    }
    ZK_CHECK_GL_ERROR();

    while (offsetU > 1.0f) offsetU -= 1.0f;
    while (offsetV > 1.0f) offsetV -= 1.0f;
    const float offset[2] = {offsetU, offsetV};
    if (ps != nullptr && std::memcmp(ps->offset, offset, sizeof offset) != 0) {
        std::memcpy(ps->offset, offset, sizeof offset);
        if (ps->offsetLoc >= 0) glUniform2f(ps->offsetLoc, offsetU, offsetV);
    }
    ZK_CHECK_GL_ERROR();
}

void ZKGfxSetTextureMode(unsigned int mode) {
    GLint filter;
    if (mode == ZK_TEXTURE_MODE_NEAREST) {
        filter = GL_NEAREST;
    } else if (mode == ZK_TEXTURE_MODE_LINEAR) {
        filter = GL_LINEAR;
    } else {
        std::printf("Unsupported texture mode!\n");
        return;
    }
    if (gZKHeadless) return;
    // Pending draws sample with the filters they were made under.
    ZKGfxFlush();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    auto cached = sCache.byGlName.find(GLuint(bound));
    if (cached != sCache.byGlName.end()) cached->second->nearest = mode == ZK_TEXTURE_MODE_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    ZKGfxTextureChanged(GLuint(bound));
}

void ZKGfxTextureUnload(ZKGfxTexture* pTexture) {
    if (gZKHeadless) return ZKHeadlessTextureUnload(pTexture);
    if (pTexture == nullptr) return;
    if (pTexture->pTextureId != nullptr) {
        const GLuint name = *pTexture->pTextureId;
        auto cached = sCache.byGlName.find(name);
        if (cached == sCache.byGlName.end()) {
            DeleteGlTexture(name);
        } else {
            CachedTexture* entry = cached->second;
            // Kept on the GPU but unbound, as a deleted texture would be.
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            if (GLuint(bound) == name && sBoundRecord == pTexture) {
                if (ZKGfxBatchPendingTextured()) ZKGfxFlush();
                glBindTexture(GL_TEXTURE_2D, 0);
            }
            if (--entry->users <= 0) {
                entry->users = 0;
                if (!entry->listed) {
                    Drop(entry);
                } else {
                    entry->releasedAt = ++sCache.releases;
                    entry->releasedFrame = sCache.frames;
                    ++sCache.keptCount;
                    sCache.keptBytes += entry->bytes;
                    TrimKept();
                }
            }
        }
        delete pTexture->pTextureId;
    }
    if (sBoundRecord == pTexture) sBoundRecord = nullptr;
    delete pTexture;
}

void ZKGfxTextureCacheFrameEnd() {
    ++sCache.frames;
    if (sCache.keptCount == 0) return;
    for (auto it = sCache.byName.begin(); it != sCache.byName.end();) {
        CachedTexture* entry = it->second;
        ++it;
        if (entry->users == 0 && sCache.frames - entry->releasedFrame > kKeptFrames) Drop(entry);
    }
    // What the last frame's screens let go of and did not take again now counts against the budget.
    TrimKept();
}

bool ZKGfxTextureIsOpaque(unsigned int glName) { return sOpaqueTextures.count(glName) != 0; }

void ZKGfxTextureCacheClear() {
    ZKGfxFlush();
    for (auto& item : sCache.byGlName) {
        sOpaqueTextures.erase(item.second->glName);
        glDeleteTextures(1, &item.second->glName);
        delete item.second;
    }
    sCache.byName.clear();
    sCache.byGlName.clear();
    sCache.keptCount = 0;
    sCache.keptBytes = 0;
}

void ZKGfxTextureCacheStats(unsigned int& live, unsigned int& kept, size_t& keptBytes) {
    live = 0;
    for (auto& item : sCache.byGlName) live += item.second->users > 0 ? 1u : 0u;
    kept = unsigned(sCache.keptCount);
    keptBytes = sCache.keptBytes;
}

void ZKGfxTextureInitialize(ZKGfxTexture* pTexture) {
    if (pTexture == nullptr) return;
    pTexture->pTextureId = new uint32_t(0);
}

void ZKGfxSaveTextureToFile(ZKGfxTexture* pTexture, const char* fileName) {
    if (pTexture != nullptr && fileName != nullptr) {
        std::printf("ZKGfxSaveTextureToFile not supported in the OpenGL version of the Zorvik!\n");
    }
}
