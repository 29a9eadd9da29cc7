#pragma once

#include "engine/platform/GXGL.h"

namespace gx {

// Sources of the built-in programs (a stage that two programs share is
// written once), without the precision line and the
// built-in uniform header that every compile puts in front of them.
extern const GLchar* gxPositionTextureColor_vert;
extern const GLchar* gxPositionTextureColor_frag;
extern const GLchar* gxPositionTextureColorAlphaTest_frag;
extern const GLchar* gxPositionColor_vert;
extern const GLchar* gxPositionColor_frag;
extern const GLchar* gxPositionTexture_vert;
extern const GLchar* gxPositionTexture_frag;
extern const GLchar* gxPositionTexture_uColor_frag;
extern const GLchar* gxPositionTextureA8Color_frag;
extern const GLchar* gxPosition_uColor_vert;
extern const GLchar* gxPositionLengthTextureColor_vert;
extern const GLchar* gxPositionLengthTextureColor_frag;
extern const GLchar* gxControlSwitch_frag;

}  // namespace gx
