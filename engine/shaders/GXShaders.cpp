/*
 * GLSL ES sources of the built-in programs, one string per stage. The shader cache compiles them
 * after putting the precision line and the built-in uniform header in front, and that header
 * supplies GX_MVPMatrix. Each vertex stage hands colour and texture coordinate to its fragment
 * stage through varyings, so the names and types in a linked pair must match.
 */
#include "engine/shaders/GXShaders.h"

namespace gx {

// The vertex stage of the textured, per-vertex-coloured programs. Its v_fragmentColor and
// v_texCoord are the varyings that the alpha-test, A8 and switch fragment stages read.
const GLchar* gxPositionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = GX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The texel is multiplied by the vertex colour, so a quad with white vertices shows the texture
// unchanged.
const GLchar* gxPositionTextureColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main()
{
    gl_FragColor = v_fragmentColor * texture2D(GX_Texture0, v_texCoord);
}
)";

// Texels whose alpha is at or below GX_alpha_value are discarded. With a value of 0.5, a texel of
// alpha 0.5 is dropped and one of 0.51 is drawn, tinted by the vertex colour.
const GLchar* gxPositionTextureColorAlphaTest_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform float GX_alpha_value;

void main()
{
    vec4 texColor = texture2D(GX_Texture0, v_texCoord);
    if (texColor.a <= GX_alpha_value) {
        discard;
    }
    gl_FragColor = texColor * v_fragmentColor;
}
)";

// Colour without texture: the vertex colour passes straight to the fragment stage.
const GLchar* gxPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = GX_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const GLchar* gxPositionColor_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;

void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

const GLchar* gxPositionTexture_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;

varying mediump vec2 v_texCoord;

void main()
{
    gl_Position = GX_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// The texel as it is, with no colour applied.
const GLchar* gxPositionTexture_frag = R"(
precision lowp float;

varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main()
{
    gl_FragColor = texture2D(GX_Texture0, v_texCoord);
}
)";

// One colour from a uniform tints every texel of the draw, in place of per-vertex colours.
const GLchar* gxPositionTexture_uColor_frag = R"(
precision lowp float;

varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;
uniform vec4 u_color;

void main()
{
    gl_FragColor = texture2D(GX_Texture0, v_texCoord) * u_color;
}
)";

// Only the texture's alpha is read, for single-channel alpha textures. A vertex colour of (1, 0,
// 0, 1) over a texel alpha of 0.25 draws red at alpha 0.25.
const GLchar* gxPositionTextureA8Color_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D GX_Texture0;

void main()
{
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(GX_Texture0, v_texCoord).a);
}
)";

// Colour and point size come from uniforms, so a whole draw shares one colour. gl_PointSize takes
// effect only when points are drawn.
const GLchar* gxPosition_uColor_vert = R"(
attribute vec4 a_position;
uniform vec4 u_color;
uniform float u_pointSize;

varying lowp vec4 v_fragmentColor;

void main()
{
    gl_Position = GX_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
    v_fragmentColor = u_color;
}
)";

// Draws antialiased edges: a fragment keeps its colour only while its texture
// coordinate lies within the unit circle.
const GLchar* gxPositionLengthTextureColor_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;

varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = GX_MVPMatrix * a_position;
}
)";

// step(0.0, 1.0 - length) is 1 up to length 1 and 0 beyond it. A texcoord of (0.6, 0.8) has length
// 1 and keeps its colour, while (1, 1) has length about 1.41 and goes to zero. The vertex stage
// has already multiplied the colour by its alpha, so (1, 0, 0, 0.5) arrives as (0.5, 0, 0, 0.5).
const GLchar* gxPositionLengthTextureColor_frag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;

void main()
{
    gl_FragColor = v_color * step(0.0, 1.0 - length(v_texcoord));
}
)";

// Two samplers: u_texture gives the colour and u_mask scales its alpha, and the result is then
// tinted by the vertex colour. A mask alpha of 0 hides the texel whatever its own alpha is.
const GLchar* gxControlSwitch_frag = R"(
precision lowp float;

varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform sampler2D u_mask;

void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec4 maskColor = texture2D(u_mask, v_texCoord);
    gl_FragColor = v_fragmentColor * vec4(texColor.rgb, maskColor.a * texColor.a);
}
)";

}  // namespace gx
