#pragma once

#include "engine/gxmath/src/mat4.h"

// A growable stack of matrices. It always keeps a free slot: storage grows by
// 50 matrices as soon as a push fills it.
struct mt_mat4_stack {
    int capacity;
    mtMat4* top;
    int item_count;
    mtMat4* storage;
};

void mt_mat4_stack_initialize(mt_mat4_stack* stack);
// Copies the item in before the storage may move, so item may point into the stack.
void mt_mat4_stack_push(mt_mat4_stack* stack, const mtMat4* item);
// Stops the program when the stack is empty.
void mt_mat4_stack_pop(mt_mat4_stack* stack);
void mt_mat4_stack_release(mt_mat4_stack* stack);
