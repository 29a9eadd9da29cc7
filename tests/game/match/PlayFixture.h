#pragma once

#include "game/shell/KZUserInfo.h"
#include "tests/game/match/MatchFixture.h"

// A match played by someone past the tutorial, so that the match starts
// itself, with a way to wait for something on the virtual clock.
class PlayTest : public MatchTest {
protected:
    void SetUp() override
    {
        MatchTest::SetUp();
        KZUserInfo::sharedInstance()->m_nCoin = 5000;
    }
    void TearDown() override
    {
        m_pDirector->getScheduler()->setTimeScale(1.0f);
        MatchTest::TearDown();
    }
    // Frames until the condition holds, at most `seconds` of them; -1 when it never does.
    template <typename Condition>
    int framesUntil(Condition condition, float seconds)
    {
        const int limit = static_cast<int>(seconds * 60);
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (condition()) {
                return i;
            }
        }
        return -1;
    }
};
