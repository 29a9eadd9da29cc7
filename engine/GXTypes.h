#pragma once

#include <cstddef>
#include <cstdint>

namespace gx {

// These records go to GL as raw memory: the attribute pointers use their byte
// offsets and strides, so their field order and widths are fixed.

typedef struct _gxColor3B {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
} gxColor3B;

typedef struct _gxColor4B {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint8_t a;
} gxColor4B;

// Channels 0..1.
typedef struct _gxColor4F {
    float r;
    float g;
    float b;
    float a;
} gxColor4F;

// GL blend factors. (GL_ONE, GL_ONE_MINUS_SRC_ALPHA) draws premultiplied-alpha
// content, (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) straight alpha, and
// (GL_ONE, GL_ZERO) turns blending off.
typedef struct _gxBlendFunc {
    std::uint32_t src;
    std::uint32_t dst;
} gxBlendFunc;

typedef struct _gxVertex2F {
    float x;
    float y;
} gxVertex2F;

typedef struct _gxVertex3F {
    float x;
    float y;
    float z;
} gxVertex3F;

// v grows downward in the image: a quad's top corners take the smaller v.
typedef struct _gxTex2F {
    float u;
    float v;
} gxTex2F;

// Interleaved vertices: position (attribute 0), colour as four normalised
// bytes (attribute 1), texture coordinates (attribute 2), with no gaps.
typedef struct _gxV2F_C4B_T2F {
    _gxVertex2F vertices;
    _gxColor4B colors;
    _gxTex2F texCoords;
} gxV2F_C4B_T2F;

typedef struct _gxV2F_C4B_T2F_Triangle {
    _gxV2F_C4B_T2F a;
    _gxV2F_C4B_T2F b;
    _gxV2F_C4B_T2F c;
} gxV2F_C4B_T2F_Triangle;

typedef struct _gxV3F_C4B_T2F {
    _gxVertex3F vertices;
    _gxColor4B colors;
    _gxTex2F texCoords;
} gxV3F_C4B_T2F;

// Drawn as the triangles (tl, bl, tr) and (br, tr, bl).
typedef struct _gxV3F_C4B_T2F_Quad {
    _gxV3F_C4B_T2F tl;
    _gxV3F_C4B_T2F bl;
    _gxV3F_C4B_T2F tr;
    _gxV3F_C4B_T2F br;
} gxV3F_C4B_T2F_Quad;

static_assert(sizeof(_gxColor3B) == 3, "colour of three bytes");
static_assert(sizeof(_gxColor4B) == 4, "colour of four bytes");
static_assert(sizeof(_gxColor4F) == 16, "colour of four floats");
static_assert(sizeof(_gxBlendFunc) == 8, "blend pair");
static_assert(sizeof(_gxVertex2F) == 8 && sizeof(_gxVertex3F) == 12 && sizeof(_gxTex2F) == 8, "vertex parts");
static_assert(offsetof(_gxV2F_C4B_T2F, vertices) == 0 && offsetof(_gxV2F_C4B_T2F, colors) == 8 &&
                  offsetof(_gxV2F_C4B_T2F, texCoords) == 12 && sizeof(_gxV2F_C4B_T2F) == 20,
              "2D vertex stride 20");
static_assert(sizeof(_gxV2F_C4B_T2F_Triangle) == 60, "triangle of three 2D vertices");
static_assert(offsetof(_gxV3F_C4B_T2F, vertices) == 0 && offsetof(_gxV3F_C4B_T2F, colors) == 12 &&
                  offsetof(_gxV3F_C4B_T2F, texCoords) == 16 && sizeof(_gxV3F_C4B_T2F) == 24,
              "3D vertex stride 24");
static_assert(offsetof(_gxV3F_C4B_T2F_Quad, tl) == 0 && offsetof(_gxV3F_C4B_T2F_Quad, bl) == 24 &&
                  offsetof(_gxV3F_C4B_T2F_Quad, tr) == 48 && offsetof(_gxV3F_C4B_T2F_Quad, br) == 72 &&
                  sizeof(_gxV3F_C4B_T2F_Quad) == 96,
              "quad of four vertices");

// Each byte channel divided by 255.
inline _gxColor4F gxColor4FFromColor4B(const _gxColor4B& color)
{
    return _gxColor4F{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

}  // namespace gx
