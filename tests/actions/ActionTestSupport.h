#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/actions/GXAction.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "tests/actions/ActionProbe.h"

namespace gx::test {

// Drains the autoreleased actions of each test.
class ActionTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }

    // Starts the action without a node and steps it as the manager would,
    // once per listed frame time.
    static void run(GXAction* pAction, std::initializer_list<float> frames)
    {
        pAction->startWithTarget(nullptr);
        for (float dt : frames) {
            pAction->step(dt);
        }
    }

    ProbeLog log;
};

}  // namespace gx::test
