#pragma once

#include "engine/gxmath/src/mat4.h"
#include "engine/platform/GXPlatformMacros.h"

// A growable stack of matrices. It always keeps a free slot: storage grows by
// 50 matrices as soon as a push fills it.
struct mt_mat4_stack {
    int capacity;
    mtMat4* top;
    int item_count;
    mtMat4* storage;
};

void mt_mat4_stack_initialize(mt_mat4_stack* stack);
// Moves the matrices into storage 50 larger; called by a push that filled it.
void mt_mat4_stack_grow(mt_mat4_stack* stack);
void mt_mat4_stack_release(mt_mat4_stack* stack);

// Push and pop are inline: every node drawn pushes and pops the model-view
// stack, and the copy of one matrix is the whole of their work.

// Copies the item in before the storage may move, so item may point into the stack.
inline void mt_mat4_stack_push(mt_mat4_stack* stack, const mtMat4* item)
{
    stack->top = &stack->storage[stack->item_count];
    *stack->top = *item;
    if (++stack->item_count == stack->capacity) {
        mt_mat4_stack_grow(stack);
    }
}

// Stops the program when the stack is empty.
inline void mt_mat4_stack_pop(mt_mat4_stack* stack)
{
    GXAssert(stack->item_count, "Cannot pop an empty stack");
    --stack->item_count;
    stack->top = stack->item_count > 0 ? &stack->storage[stack->item_count - 1] : nullptr;
}
