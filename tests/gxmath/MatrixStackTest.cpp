/*
 * Tests the growable mt_mat4_stack and the GL-style front end that works on process-wide
 * model-view, projection and texture stacks. The front end covers mode choice, push, pop,
 * multiply, translate and get. The GLMatrix fixture calls mtGLFreeAll before and after each test,
 * so no stack state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/gxmath/gxmath.h"

namespace {

mtMat4 translation(float x, float y, float z)
{
    mtMat4 m;
    return *mtMat4Translation(&m, x, y, z);
}

bool isIdentity(const mtMat4& m)
{
    mtMat4 identity;
    mtMat4Identity(&identity);
    // The comparison is exact, with no tolerance.
    return std::equal(std::begin(m.mat), std::end(m.mat), std::begin(identity.mat));
}

TEST(MatrixStack, GrowsBy50AndPopsBackThroughEveryMatrix)
{
    mt_mat4_stack stack;
    mt_mat4_stack_initialize(&stack);
    // A new stack starts with room for 30 matrices, no items and no top.
    EXPECT_EQ(stack.capacity, 30);
    EXPECT_EQ(stack.item_count, 0);
    EXPECT_EQ(stack.top, nullptr);

    std::vector<int> capacities;
    for (int i = 0; i < 100; ++i) {
        const mtMat4 m = translation(static_cast<float>(i), 0, 0);
        mt_mat4_stack_push(&stack, &m);
        // Each distinct capacity is recorded once, so the growth steps show.
        if (capacities.empty() || capacities.back() != stack.capacity) {
            capacities.push_back(stack.capacity);
        }
        ASSERT_LT(stack.item_count, stack.capacity) << "a free slot is always kept";
        ASSERT_EQ(stack.top->mat[12], static_cast<float>(i));
    }
    // 100 pushes grow the stack in steps of 50, and the check above shows that the count stays
    // below the capacity after every push.
    EXPECT_EQ(capacities, (std::vector<int>{30, 80, 130}));

    // The loop pops 99 times and checks each top on the way, leaving only the first matrix, which
    // was pushed with x = 0.
    for (int i = 99; i > 0; --i) {
        ASSERT_EQ(stack.top->mat[12], static_cast<float>(i));
        mt_mat4_stack_pop(&stack);
    }
    EXPECT_EQ(stack.item_count, 1);
    EXPECT_EQ(stack.top->mat[12], 0.0f);
    // Popping the last matrix leaves no top.
    mt_mat4_stack_pop(&stack);
    EXPECT_EQ(stack.top, nullptr);

    // Release sets the capacity to 0 and the storage to null.
    mt_mat4_stack_release(&stack);
    EXPECT_EQ(stack.capacity, 0);
    EXPECT_EQ(stack.storage, nullptr);
}

TEST(MatrixStackDeathTest, PopOfAnEmptyStackStops)
{
    mt_mat4_stack stack;
    mt_mat4_stack_initialize(&stack);
    // Popping a stack with no items stops the program with that message.
    EXPECT_DEATH(mt_mat4_stack_pop(&stack), "Cannot pop an empty stack");
    mt_mat4_stack_release(&stack);
}

// The front end's stacks are process-wide: each test starts from fresh ones.
class GLMatrix : public ::testing::Test {
protected:
    void SetUp() override { mtGLFreeAll(); }
    void TearDown() override { mtGLFreeAll(); }

    static mtMat4 top(unsigned int mode)
    {
        mtMat4 m;
        mtGLGetMatrix(mode, &m);
        return m;
    }
};

TEST_F(GLMatrix, FreshStacksHoldIdentity)
{
    for (unsigned int mode : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) {
        EXPECT_TRUE(isIdentity(top(mode))) << std::hex << mode;
    }
}

TEST_F(GLMatrix, GetMatrixIgnoresUnknownModes)
{
    mtMat4 out = translation(1, 2, 3);
    // A mode it does not know leaves out untouched, so the translation of 1 stays.
    mtGLGetMatrix(0x1703, &out);
    EXPECT_EQ(out.mat[12], 1);
}

TEST_F(GLMatrix, MultAndTranslateChangeOnlyTheCurrentStack)
{
    // Only the projection stack is changed here; the texture and model-view stacks are checked
    // afterwards to show they were not affected.
    mtGLMatrixMode(GL_PROJECTION);
    mtGLLoadIdentity();
    const mtMat4 move = translation(10, 20, 0);
    mtGLMultMatrix(&move);
    EXPECT_EQ(top(GL_PROJECTION).mat[12], 10);
    EXPECT_EQ(top(GL_PROJECTION).mat[13], 20);

    mtGLMatrixMode(GL_TEXTURE);
    mtGLTranslatef(1, 2, 3);
    EXPECT_EQ(top(GL_TEXTURE).mat[14], 3);
    EXPECT_TRUE(isIdentity(top(GL_MODELVIEW)));
    EXPECT_EQ(top(GL_PROJECTION).mat[12], 10);
}

TEST_F(GLMatrix, PushesAndPopsRestoreTheTop)
{
    // 5 plus 100 pushes that each add 1 gives 105, and 100 pops come back to 5.
    mtGLTranslatef(5, 0, 0);
    for (int i = 0; i < 100; ++i) {
        mtGLPushMatrix();
        mtGLTranslatef(1, 0, 0);
    }
    EXPECT_EQ(top(GL_MODELVIEW).mat[12], 105);
    for (int i = 0; i < 100; ++i) {
        mtGLPopMatrix();
    }
    EXPECT_EQ(top(GL_MODELVIEW).mat[12], 5);
}

TEST_F(GLMatrix, FreeAllBringsBackIdentityStacks)
{
    mtGLMatrixMode(GL_PROJECTION);
    mtGLTranslatef(7, 0, 0);
    // After the rebuild, model-view is current again and every stack holds identity, so the
    // projection move of 7 is gone.
    mtGLFreeAll();
    mtGLTranslatef(1, 0, 0);
    // Model-view is current again after the rebuild.
    EXPECT_EQ(top(GL_MODELVIEW).mat[12], 1);
    EXPECT_TRUE(isIdentity(top(GL_PROJECTION)));
}

using GLMatrixDeathTest = GLMatrix;

TEST_F(GLMatrixDeathTest, InvalidModeAndPopBeforeCreationStop)
{
    // An unknown mode stops the program. So does a pop straight after SetUp's mtGLFreeAll, before
    // any stack has been made again.
    EXPECT_DEATH(mtGLMatrixMode(0x1703), "Invalid matrix mode specified");
    EXPECT_DEATH(mtGLPopMatrix(), "Cannot Pop empty matrix stack");
}

}  // namespace
