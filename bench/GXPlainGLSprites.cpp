/*
 * Draws the crowd with plain GL ES 2 calls as the sprite benchmarks' baseline. init compiles and
 * links a program that multiplies vertex colour by the texture, and sets the projection, texture,
 * blending and vertex layout. It also fills a static index buffer with two triangles per sprite;
 * all of this stays bound for drawFrame. drawFrame steps the crowd, writes four rotated corners
 * per sprite through a mapped buffer or into m_vertices, and draws everything with one
 * glDrawElements. drawFrame needs a successful init and no GL state changes in between; the
 * destructor deletes the buffers and program.
 */
#include "bench/GXPlainGLSprites.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <EGL/egl.h>

namespace gx::bench {

namespace {

// Bound to the attribute names before linking, so glVertexAttribPointer can use these numbers
// without querying the program.
constexpr GLuint kPosition = 0;
constexpr GLuint kColour = 1;
constexpr GLuint kTexCoord = 2;

const char* const kVertexShader = R"(
precision highp float;
uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec4 a_colour;
attribute vec2 a_texCoord;
varying lowp vec4 v_colour;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_colour = a_colour;
    v_texCoord = a_texCoord;
}
)";

const char* const kFragmentShader = R"(
precision lowp float;
varying vec4 v_colour;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_colour * texture2D(u_texture, v_texCoord);
}
)";

// Returns 0 after printing up to 511 characters of the compile log and deleting the shader.
GLuint compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (!status) {
        char log[512] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "plain GL sprites: shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// False when the GL returns no extension string.
bool hasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, name);
}

// Quad k owns vertices 4k to 4k+3 in drawFrame's order top-left, bottom-left, top-right,
// bottom-right; quad 1 gives 4 5 6 and 7 6 5.
template <typename Index>
std::vector<Index> quadIndices(size_t quads)
{
    std::vector<Index> indices(quads * 6);
    for (size_t k = 0; k < quads; ++k) {
        const auto first = Index(k * 4);
        Index* six = &indices[k * 6];
        six[0] = first;
        six[1] = Index(first + 1);
        six[2] = Index(first + 2);
        six[3] = Index(first + 3);
        six[4] = Index(first + 2);
        six[5] = Index(first + 1);
    }
    return indices;
}

}  // namespace

// Zero names passed to glDeleteBuffers and glDeleteProgram are ignored by GL, so this also runs
// after a failed init.
GXPlainGLSprites::~GXPlainGLSprites()
{
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kColour);
    glDisableVertexAttribArray(kTexCoord);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, m_buffers);
    glUseProgram(0);
    glDeleteProgram(m_program);
}

bool GXPlainGLSprites::buildProgram()
{
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) {
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glBindAttribLocation(m_program, kPosition, "a_position");
    glBindAttribLocation(m_program, kColour, "a_colour");
    glBindAttribLocation(m_program, kTexCoord, "a_texCoord");
    glLinkProgram(m_program);
    // Deleting after linking only flags the shaders; the linked program keeps working and they are
    // freed with it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &status);
    if (!status) {
        std::fprintf(stderr, "plain GL sprites: program does not link\n");
        return false;
    }
    return true;
}

// Uploads into whichever element buffer is bound; init binds m_buffers[1] first.
void GXPlainGLSprites::fillIndices()
{
    const size_t quads = m_crowd.size();
    if (m_indexType == GL_UNSIGNED_INT) {
        const std::vector<GLuint> indices = quadIndices<GLuint>(quads);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    } else {
        const std::vector<GLushort> indices = quadIndices<GLushort>(quads);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                     GL_STATIC_DRAW);
    }
}

bool GXPlainGLSprites::init(GLuint texture, bool premultipliedAlpha, const std::vector<TexRect>& frames, int count,
                            float width, float height)
{
    m_texture = texture;
    m_frames = frames;
    m_crowd = gxCrowdMake(count);
    m_vertices.resize(size_t(count) * 4);
    if (hasExtension("GL_OES_mapbuffer")) {
        m_mapBuffer = reinterpret_cast<PFNGLMAPBUFFEROESPROC>(eglGetProcAddress("glMapBufferOES"));
        m_unmapBuffer = reinterpret_cast<PFNGLUNMAPBUFFEROESPROC>(eglGetProcAddress("glUnmapBufferOES"));
    }
    // Mapping is used only when both entry points were found.
    if (!m_unmapBuffer) {
        m_mapBuffer = nullptr;
    }
    // 16-bit indices reach 65,535, so up to 16,384 sprites fit; 50,000 sprites need 200,000
    // vertices and 32-bit indices.
    if (size_t(count) * 4 > 65536) {
        if (!hasExtension("GL_OES_element_index_uint")) {
            std::fprintf(stderr, "plain GL sprites: %d sprites need 32-bit indices\n", count);
            return false;
        }
        m_indexType = GL_UNSIGNED_INT;
    }
    if (!buildProgram()) {
        return false;
    }
    glUseProgram(m_program);
    // Column-major orthographic projection of (0..width, 0..height) onto the viewport.
    const GLfloat projection[16] = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(m_program, "u_projection"), 1, GL_FALSE, projection);
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glEnable(GL_BLEND);
    // Premultiplied texels already carry their alpha, so the source is added as is.
    glBlendFunc(premultipliedAlpha ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glGenBuffers(2, m_buffers);
    // The element buffer stays bound for good, so drawFrame's glDrawElements reads indices from
    // offset 0 of it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_buffers[1]);
    fillIndices();
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
    const GLsizei stride = sizeof(Vertex);
    // Offsets within Vertex, whose stride of 20 bytes interleaves position, colour and texture
    // coordinates.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColour);
    glEnableVertexAttribArray(kTexCoord);
    // Any error left by the setup above fails init.
    return glGetError() == GL_NO_ERROR;
}

void GXPlainGLSprites::drawFrame(float dt)
{
    // A 2D program has no use for depth: it clears the colour alone.
    glClear(GL_COLOR_BUFFER_BIT);
    // Orphaning hands the driver a fresh store for this frame while the last
    // frame's draw may still read the old one; writing through a mapping
    // spares the copy from a client array. glBufferData with the data would
    // wait for that draw instead.
    const auto bytes = GLsizeiptr(m_crowd.size() * 4 * sizeof(Vertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    // A write-only mapping; when there is none, the frame is built in m_vertices.
    auto* mapped = m_mapBuffer ? static_cast<Vertex*>(m_mapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES)) : nullptr;
    Vertex* out = mapped ? mapped : m_vertices.data();
    constexpr float kHalf = kCrowdSpriteSize / 2;
    constexpr float kRadians = 3.14159265f / 180.0f;
    for (GXCrowdMember& member : m_crowd) {
        gxCrowdStep(member, dt);
        // Clockwise by the rotation: the corner (dx, dy) from the centre
        // goes to (dx cos + dy sin, dy cos - dx sin).
        const float c = std::cos(member.rotation * kRadians);
        const float s = std::sin(member.rotation * kRadians);
        // At rotation 0, c is 1 and s is 0, so ax and ay are both half the size and the corners
        // are x ± half, y ± half: an upright square.
        const float ax = kHalf * (c + s);
        const float ay = kHalf * (c - s);
        // A member's frame indexes m_frames, so it must be below the number of rects init was
        // given.
        const TexRect& t = m_frames[size_t(member.frame)];
        // Top-left, bottom-left, top-right, bottom-right.
        out[0] = {member.x - ay, member.y + ax, {255, 255, 255, 255}, t.left, t.top};
        out[1] = {member.x - ax, member.y - ay, {255, 255, 255, 255}, t.left, t.bottom};
        out[2] = {member.x + ax, member.y + ay, {255, 255, 255, 255}, t.right, t.top};
        out[3] = {member.x + ay, member.y - ax, {255, 255, 255, 255}, t.right, t.bottom};
        out += 4;
    }
    // Unmapping happens here; without a mapping, m_vertices goes up in one call into the orphaned
    // store.
    if (!mapped || m_unmapBuffer(GL_ARRAY_BUFFER) != GL_TRUE) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_vertices.data());
    }
    // Six indices per sprite, taken from the bound element buffer, in the type init chose.
    glDrawElements(GL_TRIANGLES, GLsizei(m_crowd.size() * 6), m_indexType, nullptr);
    // A flush, not a finish: the frame is queued and the CPU does not wait for the GPU.
    glFlush();
}

}  // namespace gx::bench
