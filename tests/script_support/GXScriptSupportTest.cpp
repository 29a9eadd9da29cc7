/*
 * Exercises the assert macro in death tests and the script-engine hooks when no script engine is
 * installed. failAssertion points gxLog at stderr before a failing GXAssert, so each death test's
 * pattern can match what the dying child writes. The touch-entry test creates two entries and then
 * pops the autorelease pool, which destroys them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXCommon.h"
#include "engine/platform/GXPlatformMacros.h"
#include "engine/script_support/GXScriptSupport.h"

using namespace gx;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// In the dying child, shows each gxLog line on stderr so the parent can tell
// the log line apart from the platform's own report.
void logToStderr(const std::string& line)
{
    std::fprintf(stderr, "log: %s\n", line.c_str());
}

// Runs inside the death-test child, so the log sink it installs never reaches the parent process.
void failAssertion(const char* message)
{
    gxSetLogSink(logToStderr);
    int value = 1;
    // The failing condition's text, value == 2, is what the empty-message test looks for in the
    // platform's abort report.
    GXAssert(value == 2, message);
}

TEST(AssertionDeathTest, FailureWithAMessageLogsItAndAborts)
{
    EXPECT_DEATH(failAssertion("the sky fell"), "log: Assert failed: the sky fell");
}

TEST(AssertionDeathTest, FailureWithAnEmptyMessageAbortsWithoutTheLogLine)
{
    // With an empty message no "log:" line may appear at all, yet the condition text must still be
    // in the report.
    EXPECT_DEATH(failAssertion(""), AllOf(Not(HasSubstr("log:")), HasSubstr("value == 2")));
}

TEST(ScriptHooksTest, NoEngineIsInstalled)
{
    EXPECT_EQ(GXScriptEngineManager::sharedManager(), GXScriptEngineManager::sharedManager());
    EXPECT_EQ(GXScriptEngineManager::sharedManager()->getScriptEngine(), nullptr);
    EXPECT_FALSE(gxScriptHandlesAssert("anything"));
}

TEST(ScriptHooksTest, TouchHandlerEntriesTakeConsecutiveIds)
{
    GXTouchScriptHandlerEntry* first = GXTouchScriptHandlerEntry::create(0, true, -5, false);
    GXTouchScriptHandlerEntry* second = GXTouchScriptHandlerEntry::create(7, false, 3, true);
    // Only the difference of the two ids is checked, not their values, so entries created earlier
    // in the process do not matter.
    EXPECT_EQ(second->getEntryId(), first->getEntryId() + 1);
    EXPECT_EQ(first->getHandler(), 0);
    EXPECT_TRUE(first->isMultiTouches());
    EXPECT_EQ(first->getPriority(), -5);
    EXPECT_FALSE(first->getSwallowsTouches());
    EXPECT_EQ(second->getHandler(), 7);
    EXPECT_TRUE(second->getSwallowsTouches());
    // Without an engine, destroying an entry with a handler asks nobody.
    GXAutoreleasePoolManager::sharedManager()->popPool();
}

}  // namespace
