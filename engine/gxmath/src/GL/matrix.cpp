/*
 * Holds the process-wide matrix state and the out-of-line matrix calls: lazy creation of the three
 * stacks, mode switching, translation and teardown.
 */
#include "engine/gxmath/src/GL/matrix.h"

#include <initializer_list>

// The state is zero-initialized, so initialized starts false and the first inline call creates the
// stacks.
mt_gl_state mt_gl = {};

void mtGLLazyInitializeStacks()
{
    mtMat4 identity;
    mtMat4Identity(&identity);
    for (mt_mat4_stack* stack :
         {&mt_gl.modelview_matrix_stack, &mt_gl.projection_matrix_stack, &mt_gl.texture_matrix_stack}) {
        mt_mat4_stack_initialize(stack);
        // Each stack starts with one identity, so top is valid for load, multiply and push before
        // anything else is pushed.
        mt_mat4_stack_push(stack, &identity);
    }
    mt_gl.current_stack = &mt_gl.modelview_matrix_stack;
    mt_gl.initialized = true;
}

void mtGLMatrixMode(unsigned int mode)
{
    mtGLLazyInitialize();
    mt_mat4_stack* stack = mtGLStackForMode(mode);
    GXAssert(stack != nullptr, "Invalid matrix mode specified");
    mt_gl.current_stack = stack;
}

void mtGLTranslatef(float x, float y, float z)
{
    mtGLLazyInitialize();
    mtMat4 translation;
    mtMat4Translation(&translation, x, y, z);
    // This sets top = top x translation, the same order mtGLMultMatrix uses.
    mtMat4Multiply(mt_gl.current_stack->top, mt_gl.current_stack->top, &translation);
}

void mtGLFreeAll()
{
    for (mt_mat4_stack* stack :
         {&mt_gl.modelview_matrix_stack, &mt_gl.projection_matrix_stack, &mt_gl.texture_matrix_stack}) {
        mt_mat4_stack_release(stack);
    }
    mt_gl.current_stack = nullptr;
    // Clearing the flag makes the next call rebuild all three stacks, each with a fresh identity
    // on top and model-view current.
    mt_gl.initialized = false;
}
