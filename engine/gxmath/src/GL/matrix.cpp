#include "engine/gxmath/src/GL/matrix.h"

#include <initializer_list>

#include "engine/platform/GXPlatformMacros.h"

namespace {

mt_mat4_stack modelview_matrix_stack;
mt_mat4_stack projection_matrix_stack;
mt_mat4_stack texture_matrix_stack;
mt_mat4_stack* current_stack = nullptr;
bool initialized = false;

void mtGLLazyInitialize()
{
    if (initialized) {
        return;
    }
    mtMat4 identity;
    mtMat4Identity(&identity);
    for (mt_mat4_stack* stack : {&modelview_matrix_stack, &projection_matrix_stack, &texture_matrix_stack}) {
        mt_mat4_stack_initialize(stack);
        mt_mat4_stack_push(stack, &identity);
    }
    current_stack = &modelview_matrix_stack;
    initialized = true;
}

// The stack a mode names, or null for any other value.
mt_mat4_stack* stackForMode(unsigned int mode)
{
    switch (mode) {
    case GL_MODELVIEW:
        return &modelview_matrix_stack;
    case GL_PROJECTION:
        return &projection_matrix_stack;
    case GL_TEXTURE:
        return &texture_matrix_stack;
    default:
        return nullptr;
    }
}

}  // namespace

void mtGLMatrixMode(unsigned int mode)
{
    mtGLLazyInitialize();
    mt_mat4_stack* stack = stackForMode(mode);
    GXAssert(stack != nullptr, "Invalid matrix mode specified");
    current_stack = stack;
}

void mtGLPushMatrix()
{
    mtGLLazyInitialize();
    mt_mat4_stack_push(current_stack, current_stack->top);
}

void mtGLPopMatrix()
{
    GXAssert(initialized, "Cannot Pop empty matrix stack");
    mt_mat4_stack_pop(current_stack);
}

void mtGLLoadIdentity()
{
    mtGLLazyInitialize();
    mtMat4Identity(current_stack->top);
}

void mtGLMultMatrix(const mtMat4* pIn)
{
    mtGLLazyInitialize();
    mtMat4Multiply(current_stack->top, current_stack->top, pIn);
}

void mtGLTranslatef(float x, float y, float z)
{
    mtGLLazyInitialize();
    mtMat4 translation;
    mtMat4Translation(&translation, x, y, z);
    mtMat4Multiply(current_stack->top, current_stack->top, &translation);
}

void mtGLGetMatrix(unsigned int mode, mtMat4* pOut)
{
    mtGLLazyInitialize();
    if (mt_mat4_stack* stack = stackForMode(mode)) {
        *pOut = *stack->top;
    }
}

void mtGLFreeAll()
{
    for (mt_mat4_stack* stack : {&modelview_matrix_stack, &projection_matrix_stack, &texture_matrix_stack}) {
        mt_mat4_stack_release(stack);
    }
    current_stack = nullptr;
    initialized = false;
}
