#pragma once

#include <cstdint>
#include <vector>

#include "bench/support/GXCrowd.h"
#include "engine/platform/GXGL.h"

namespace gx::bench {

// The yardstick of the sprite benchmarks: the crowd drawn as a plain GL ES 2
// program would draw it, with nothing of the engine in between. Each frame
// clears, moves the crowd, writes four 20-byte vertices per sprite (2D
// position, colour, texture coordinates) straight into the vertex buffer,
// orphaned and mapped (one upload), draws it with one glDrawElements and
// flushes: the
// driver pipelines frames as it does for a window. It draws into whatever
// framebuffer is bound, with the sheet's texture and blend function.
class GXPlainGLSprites {
public:
    // A frame's texture coordinates, v growing downward in the image.
    struct TexRect {
        float left;
        float top;
        float right;
        float bottom;
    };

    GXPlainGLSprites() = default;
    GXPlainGLSprites(const GXPlainGLSprites&) = delete;
    GXPlainGLSprites& operator=(const GXPlainGLSprites&) = delete;
    // Leaves GL as it found it: no program, buffers or attribute arrays of its own.
    ~GXPlainGLSprites();

    // False, with the reason on stderr, when the program does not build or
    // the crowd needs 32-bit indices that the GL lacks.
    bool init(GLuint texture, bool premultipliedAlpha, const std::vector<TexRect>& frames, int count, float width,
              float height);
    void drawFrame(float dt);

private:
    struct Vertex {
        float x;
        float y;
        std::uint8_t colour[4];
        float u;
        float v;
    };

    bool buildProgram();
    void fillIndices();

    std::vector<GXCrowdMember> m_crowd;
    std::vector<TexRect> m_frames;
    std::vector<Vertex> m_vertices;
    GLuint m_texture = 0;
    GLuint m_program = 0;
    GLuint m_buffers[2] = {0, 0};
    GLenum m_indexType = GL_UNSIGNED_SHORT;
    PFNGLMAPBUFFEROESPROC m_mapBuffer = nullptr;
    PFNGLUNMAPBUFFEROESPROC m_unmapBuffer = nullptr;
};

}  // namespace gx::bench
