// ZKWebFont.cpp -- glyph textures for the browser's GL ES 2.0.
#include "ZKWebFont.h"

#include <cmath>
#include <map>
#include <vector>

#include "../ZKGl.h"
#include "../ZKGraphicsInternal.h"
#include "zorvik/ZKGraphics.h"

namespace {

// Keeps bitmap glyphs as small alpha textures and draws strings with them, pixel for pixel. Names
// are reserved first, then each glyph's bits are unpacked into a texture and stored under its name
// in a shared map. Drawing looks up base plus byte for each character, collects one quad per
// visible glyph while a pen moves right, and only then touches GL. The shader program is built on
// the first draw and shared by later ones. Both upload and drawing put the caller's texture
// binding back.
struct Glyph {
    int width = 0, rows = 0;
    float xorig = 0.0f, yorig = 0.0f, advance = 0.0f;
    GLuint texture = 0;
};
std::map<unsigned int, Glyph> sGlyphs;
// Starts at 1, so the first range handed out does not begin with 0, the value that stands for no
// names.
unsigned int sNextName = 1;
GLuint sProgram = 0;
GLint sColorLoc = -1, sAreaLoc = -1, sSamplerLoc = -1;

// Positions arrive in window pixels and are mapped to clip space over the viewport: with left -800
// and width 2400, pixel 400 gives 1200 / 2400 * 2 - 1 = 0, the middle.
const char* const kVertex =
    "attribute vec2 aPixel;\n"
    "attribute vec2 aCoord;\n"
    "uniform vec4 uArea;\n"  // the viewport: left, bottom, width, height in window pixels
    "varying vec2 vCoord;\n"
    "void main() {\n"
    "  vCoord = aCoord;\n"
    "  gl_Position = vec4((aPixel - uArea.xy) / uArea.zw * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";
// glBitmap leaves the pixels of clear bits alone, whatever the blending.
const char* const kFragment =
    "uniform sampler2D uTexture;\n"
    "uniform vec4 uColor;\n"
    "varying vec2 vCoord;\n"
    "void main() {\n"
    "  if (texture2D(uTexture, vCoord).a < 0.5) discard;\n"
    "  gl_FragColor = uColor;\n"
    "}\n";

// Compile errors are not looked at here; a shader that failed makes the link fail, which
// ProgramReady checks.
GLuint Compile(GLenum kind, const char* text) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Needs a current GL context, so it is called from the draw. After a failed link sProgram is 0
// again, and the next draw tries anew.
bool ProgramReady() {
    if (sProgram != 0) return true;
    sProgram = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    glAttachShader(sProgram, vs);
    glAttachShader(sProgram, fs);
    // Locations take effect only at the link, so they are bound before it; the draw relies on 0
    // and 1.
    glBindAttribLocation(sProgram, 0, "aPixel");
    glBindAttribLocation(sProgram, 1, "aCoord");
    glLinkProgram(sProgram);
    // An attached shader is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(sProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(sProgram);
        sProgram = 0;
        return false;
    }
    sColorLoc = glGetUniformLocation(sProgram, "uColor");
    sAreaLoc = glGetUniformLocation(sProgram, "uArea");
    sSamplerLoc = glGetUniformLocation(sProgram, "uTexture");
    return true;
}

}  // namespace

std::string ZKWebFontFaceFile(bool bold) { return bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf"; }

// Names only count up and are not reused after deletion: two calls for 256 return 1 and 257.
unsigned int ZKWebFontNewGlyphs(int count) {
    const unsigned int first = sNextName;
    sNextName += unsigned(count);
    return first;
}

void ZKWebFontDeleteGlyphs(unsigned int first, int count) {
    for (unsigned int g = first; g < first + unsigned(count); ++g) {
        const auto found = sGlyphs.find(g);
        if (found == sGlyphs.end()) continue;
        if (found->second.texture != 0) glDeleteTextures(1, &found->second.texture);
        sGlyphs.erase(found);
    }
}

// A glyph without width or rows, such as a space, keeps its advance but gets no texture, and its
// bits are not read.
void ZKWebFontSetGlyph(unsigned int glyph, int width, int rows, float xorig, float yorig, float advance,
                       const unsigned char* bits) {
    Glyph g;
    g.width = width;
    g.rows = rows;
    g.xorig = xorig;
    g.yorig = yorig;
    g.advance = advance;
    if (width > 0 && rows > 0) {
        // Rounded up to whole bytes: a width of 10 takes 2.
        const int rowBytes = (width + 7) / 8;
        std::vector<unsigned char> alpha(size_t(width) * size_t(rows));
        for (int r = 0; r < rows; ++r) {
            for (int x = 0; x < width; ++x) {
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 of the row, shifted
                // right by 5.
                const bool on = (bits[r * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
                alpha[size_t(r) * size_t(width) + size_t(x)] = on ? 255 : 0;
            }
        }
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGenTextures(1, &g.texture);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // ES 2.0 samples textures whose sizes are not powers of two only with clamped edges and no
        // mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width, rows, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    }
    // Setting a name again must free its old texture first, as overwriting the entry would lose
    // the only record of it.
    ZKWebFontDeleteGlyphs(glyph, 1);
    sGlyphs[glyph] = g;
}

void ZKWebFontDraw(unsigned int base, const std::string& text, int x, int y, float r, float g, float b) {
    if (!ProgramReady()) return;
    // The raster position: the world point through the same widened viewport and view the desktop
    // gives glRasterPos, in window pixels.
    const int W = gZKWinWidth, H = gZKWinHeight;
    // The viewport is three windows wide and high, starting one window left and below. With W =
    // 800, scale 1 and no offset, vx is -800 and vw 2400; a point 100 right of the camera has ndcX
    // 1/12, so penX is -800 + 1300 = 500, that is 100 right of the window's middle.
    const float vx = float(gZKWinOffsetX + int(float(-W) * gZKWinScaleX));
    const float vy = float(gZKWinOffsetY + int(float(-H) * gZKWinScaleY));
    const float vw = float(int(float(3 * W) * gZKWinScaleX));
    const float vh = float(int(float(3 * H) * gZKWinScaleY));
    const float ndcX = 2.0f / float(int(float(W) * gZKWinScaleX)) * (gZKWinScaleX * 0.33333334f) *
                       (float(x) - gZKCamPosX);
    const float ndcY = 2.0f / float(int(float(H) * gZKWinScaleY)) * (gZKWinScaleY * 0.33333334f) *
                       (float(y) - gZKCamPosY);
    float penX = vx + (ndcX + 1.0f) * 0.5f * vw;
    const float penY = vy + (ndcY + 1.0f) * 0.5f * vh;

    std::vector<float> quads;  // per vertex: pixel x, y, texture s, t
    std::vector<GLuint> textures;
    for (const char c : text) {
        // Through unsigned char, because a plain char may be negative for bytes above 127 and
        // would look below base.
        const auto found = sGlyphs.find(base + static_cast<unsigned char>(c));
        if (found == sGlyphs.end()) continue;
        const Glyph& gl = found->second;
        if (gl.texture != 0) {
            // A bitmap covers the pixels whose centres fall inside it.
            const float left = std::ceil(penX - gl.xorig - 0.5f), bottom = std::ceil(penY - gl.yorig - 0.5f);
            // With penX 10.3, xorig 0 and width 5, left is ceil(9.8) = 10 and right 15; pixel 10
            // has its centre at 10.5.
            const float right = left + float(gl.width), top = bottom + float(gl.rows);
            const float v[] = {left, bottom, 0, 0, right, bottom, 1, 0, right, top, 1, 1,
                               left, bottom, 0, 0, right, top,    1, 1, left,  top, 0, 1};
            // Six vertices of four floats, hence the step of 24 per texture in the draw loop.
            quads.insert(quads.end(), std::begin(v), std::end(v));
            textures.push_back(gl.texture);
        }
        penX += gl.advance;
    }
    if (textures.empty()) return;

    const ZKGfxProgramState* ps = ZKGfxCurrentProgram();
    const float* tint = ps ? ps->tint : nullptr;
    const float alpha = ps ? ps->transparency * ps->tint[3] : 1.0f;
    GLint program = 0, texture = 0, buffer = 0, active = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    // The active unit is read before switching to unit 0, and the texture binding after it, since
    // the binding belongs to the unit.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    glUseProgram(sProgram);
    glUniform4f(sColorLoc, r * (tint ? tint[0] : 1.0f), g * (tint ? tint[1] : 1.0f), b * (tint ? tint[2] : 1.0f),
                alpha);
    glUniform4f(sAreaLoc, vx, vy, vw, vh);
    glUniform1i(sSamplerLoc, 0);
    glViewport(int(vx), int(vy), int(vw), int(vh));
    // With no buffer bound, the attribute pointers below are addresses inside quads, not buffer
    // offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    for (size_t i = 0; i < textures.size(); ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quads.data() + i * 24);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), quads.data() + i * 24 + 2);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(buffer));
    // Rebound while unit 0 is still active; after the next line it could land on another unit.
    glBindTexture(GL_TEXTURE_2D, GLuint(texture));
    glActiveTexture(GLenum(active));
    glUseProgram(GLuint(program));
}
