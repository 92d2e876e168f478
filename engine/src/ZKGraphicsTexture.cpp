// ZKGraphicsTexture.cpp -- PNG decoding and 2D textures with a sprite-sheet offset.
#include <GL/glew.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

void Complain(const char* name, const char* reason) {
    if (name != nullptr) std::printf("gfx: cannot load image \"%s\": %s\n", name, reason);
}

bool SizeAcceptable(long long w, long long h) {
    return w > 0 && h > 0 && w <= ZK_GFX_MAX_IMAGE_SIDE && h <= ZK_GFX_MAX_IMAGE_SIDE &&
           size_t(w) * size_t(h) <= ZK_GFX_MAX_IMAGE_PIXELS;
}

bool ReadWholeFile(const char* fileName, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        Complain(fileName, std::strerror(errno));
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        bytes.clear();
        Complain(fileName, "read error");
    }
    return ok;
}

ZKGfxTexture* NewRecord() {
    ZKGfxTexture* texture = new ZKGfxTexture;
    std::memset(texture, 0, sizeof *texture);
    texture->pTextureId = new uint32_t(0);
    return texture;
}

// Upload with nearest filtering; the 2D binding is left at 0.
void Upload(ZKGfxTexture* texture, const void* rgba, int w, int h) {
    glGenTextures(1, texture->pTextureId);
    glBindTexture(GL_TEXTURE_2D, *texture->pTextureId);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Rows are 4 * w bytes, so the default alignment of 4 already packs them tightly.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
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
    if (fileName == nullptr || std::strlen(fileName) > 255) return nullptr;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!ZKGfxDecodePngFile(fileName, rgba, w, h)) return nullptr;
    ZKGfxTexture* texture = NewRecord();
    std::strcpy(texture->fileName, fileName);
    Upload(texture, rgba.data(), w, h);
    return texture;
}

ZKGfxTexture* ZKGfxTextureLoadFromMemory(const void* pPixels, int width, int height) {
    if (pPixels == nullptr || !SizeAcceptable(width, height)) {
        std::printf("gfx: texture from memory refused (%s, %dx%d)\n",
                    pPixels == nullptr ? "no pixels" : "bad size", width, height);
        return nullptr;
    }
    ZKGfxTexture* texture = NewRecord();
    Upload(texture, pPixels, width, height);
    return texture;
}

void ZKGfxTextureSet(ZKGfxTexture* pTexture, float offsetU, float offsetV) {
    if (pTexture == nullptr || pTexture->pTextureId == nullptr) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    const GLint sampler = ZKGfxCurrentUniformLocation("uTexture");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, *pTexture->pTextureId);
    if (sampler >= 0) glUniform1i(sampler, 0);
    ZK_CHECK_GL_ERROR();

    while (offsetU > 1.0f) offsetU -= 1.0f;
    while (offsetV > 1.0f) offsetV -= 1.0f;
    const GLint offset = ZKGfxCurrentUniformLocation("uTextureOffset");
    if (offset >= 0) glUniform2f(offset, offsetU, offsetV);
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void ZKGfxTextureUnload(ZKGfxTexture* pTexture) {
    if (pTexture == nullptr) return;
    if (pTexture->pTextureId != nullptr) {
        if (*pTexture->pTextureId != 0) glDeleteTextures(1, pTexture->pTextureId);
        delete pTexture->pTextureId;
    }
    delete pTexture;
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
