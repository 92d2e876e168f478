// ZKGl.h -- the GL the engine draws with: OpenGL 2.0 through GLEW on the desktop, OpenGL ES 2.0
// (WebGL 1) in the browser. The differences between the two are kept here.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>

#include <vector>

// ES textures take the unsized format; RGBA with 8-bit bytes is what RGBA8 means on the desktop.
#define GL_RGBA8 GL_RGBA

// ES fragment shaders have no default float precision: every shader gets full precision, the
// desktop's, ahead of its own text.
inline void ZKGlesShaderSource(GLuint shader, GLsizei count, const GLchar* const* texts, const GLint* lengths) {
    std::vector<const GLchar*> all{"precision highp float;\n"};
    std::vector<GLint> sizes{-1};
    for (GLsizei i = 0; i < count; ++i) {
        all.push_back(texts[i]);
        sizes.push_back(lengths ? lengths[i] : -1);
    }
    glShaderSource(shader, GLsizei(all.size()), all.data(), sizes.data());
}
#define glShaderSource ZKGlesShaderSource

// WebGL samples a texture whose sides are not powers of two only when it is clamped (a repeating
// one reads black); the engine's images are drawn within [0, 1] and wrap in the shader.
inline void ZKGlesTexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                             GLenum format, GLenum type, const void* pixels) {
    glTexImage2D(target, level, internal, w, h, border, format, type, pixels);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
#define glTexImage2D ZKGlesTexImage2D
#else
#include <GL/glew.h>
#endif
