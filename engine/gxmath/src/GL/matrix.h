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
//
// The calls every node and every draw makes (push, multiply, pop, get) are
// inline over the module's state; only creating the stacks is out of line.

struct mt_gl_state {
    mt_mat4_stack modelview_matrix_stack;
    mt_mat4_stack projection_matrix_stack;
    mt_mat4_stack texture_matrix_stack;
    mt_mat4_stack* current_stack;
    bool initialized;
};

// The one state of the process; reached only through the functions below.
extern mt_gl_state mt_gl;

// Creates the stacks; called only while they do not exist.
void mtGLLazyInitializeStacks();

inline void mtGLLazyInitialize()
{
    if (!mt_gl.initialized) {
        mtGLLazyInitializeStacks();
    }
}

// The stack a mode names, or null for any other value.
inline mt_mat4_stack* mtGLStackForMode(unsigned int mode)
{
    switch (mode) {
    case GL_MODELVIEW:
        return &mt_gl.modelview_matrix_stack;
    case GL_PROJECTION:
        return &mt_gl.projection_matrix_stack;
    case GL_TEXTURE:
        return &mt_gl.texture_matrix_stack;
    default:
        return nullptr;
    }
}

// Any mode but the three stops the program.
void mtGLMatrixMode(unsigned int mode);

inline void mtGLPushMatrix()
{
    mtGLLazyInitialize();
    mt_mat4_stack_push(mt_gl.current_stack, mt_gl.current_stack->top);
}

// Stops the program when the current stack is empty or the stacks do not exist.
inline void mtGLPopMatrix()
{
    GXAssert(mt_gl.initialized, "Cannot Pop empty matrix stack");
    mt_mat4_stack_pop(mt_gl.current_stack);
}

inline void mtGLLoadIdentity()
{
    mtGLLazyInitialize();
    mtMat4Identity(mt_gl.current_stack->top);
}

// top = top x pIn
inline void mtGLMultMatrix(const mtMat4* pIn)
{
    mtGLLazyInitialize();
    mtMat4Multiply(mt_gl.current_stack->top, mt_gl.current_stack->top, pIn);
}

void mtGLTranslatef(float x, float y, float z);

// Copies the top of the named stack; any other mode leaves pOut untouched.
inline void mtGLGetMatrix(unsigned int mode, mtMat4* pOut)
{
    mtGLLazyInitialize();
    if (const mt_mat4_stack* stack = mtGLStackForMode(mode)) {
        *pOut = *stack->top;
    }
}

void mtGLFreeAll();
