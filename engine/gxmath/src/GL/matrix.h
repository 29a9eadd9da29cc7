#pragma once

#include "engine/gxmath/src/GL/mat4stack.h"

// GL ES 2 has no fixed-function matrices; these are the desktop GL mode values.
#ifndef GL_MODELVIEW
#define GL_MODELVIEW 0x1700
#endif
#ifndef GL_PROJECTION
#define GL_PROJECTION 0x1701
#endif
#ifndef GL_TEXTURE
#define GL_TEXTURE 0x1702
#endif

// The model-view, projection and texture stacks in the manner of the old GL
// matrix calls. They come into being, each with an identity on top and
// model-view current, at the first call; mtGLFreeAll destroys them until the
// next call. Main thread only.

// Any mode but the three stops the program.
void mtGLMatrixMode(unsigned int mode);
void mtGLPushMatrix();
// Stops the program when the current stack is empty or the stacks do not exist.
void mtGLPopMatrix();
void mtGLLoadIdentity();
// top = top x pIn
void mtGLMultMatrix(const mtMat4* pIn);
void mtGLTranslatef(float x, float y, float z);
// Copies the top of the named stack; any other mode leaves pOut untouched.
void mtGLGetMatrix(unsigned int mode, mtMat4* pOut);
void mtGLFreeAll();
