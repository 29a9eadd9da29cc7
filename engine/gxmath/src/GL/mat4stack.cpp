/*
 * Allocates, grows and frees the storage of matrix stacks; the pushes and pops themselves happen
 * inline in the header.
 */
#include "engine/gxmath/src/GL/mat4stack.h"

#include <algorithm>

namespace {

const int kInitialCapacity = 30;
const int kCapacityIncrement = 50;

}  // namespace

void mt_mat4_stack_initialize(mt_mat4_stack* stack)
{
    stack->storage = new mtMat4[kInitialCapacity];
    stack->capacity = kInitialCapacity;
    stack->item_count = 0;
    stack->top = nullptr;
}

void mt_mat4_stack_grow(mt_mat4_stack* stack)
{
    int grown = stack->capacity + kCapacityIncrement;
    mtMat4* storage = new mtMat4[grown];
    // Only the item_count live matrices are copied. top is then re-pointed because the old storage
    // it addressed is freed. A push calls this when item_count reaches capacity; after the 30th
    // push, for example, storage grows from 30 to 80.
    std::copy(stack->storage, stack->storage + stack->item_count, storage);
    delete[] stack->storage;
    stack->storage = storage;
    stack->capacity = grown;
    stack->top = &stack->storage[stack->item_count - 1];
}

void mt_mat4_stack_release(mt_mat4_stack* stack)
{
    delete[] stack->storage;
    // With no storage left, the stack must be initialized again before its next push.
    stack->storage = nullptr;
    stack->capacity = 0;
    stack->item_count = 0;
    stack->top = nullptr;
}
