#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/GXAutoreleasePool.h"
#include "game/match/KZAutoplay.h"
#include "game/shell/KZMonStd.h"
#include "game/shell/KZUserInfo.h"
#include "tests/game/autoplay/AutoplayFixture.h"
#include "tests/harness/GXLogCapture.h"

// Sixteen whole matches, each character once on the own side against a
// rotating opponent, under the sanitizers: each must reach its finish layer
// and a result without an error, and the save must still load afterwards.

namespace {

// Two hours of play: a match still going by then is stuck.
const int kFrameLimit = 2 * 60 * 60 * 60;

}  // namespace

class AutoplaySoakTest : public AutoplayTest {};

TEST_F(AutoplaySoakTest, EveryCharacterPlaysAWholeMatchToItsFinish)
{
    gx::test::GXLogCapture log;
    int opponentSpecials = 0;
    int opponentSkills = 0;
    for (int own = 0; own < KZMonStd::kCharacterCount; ++own) {
        const int opponent = (own + 1 + own % 5) % KZMonStd::kCharacterCount;
        const KZAutoplayChoice choice{own, opponent, own % KZAutoplay::kStageCount};
        SCOPED_TRACE("character " + std::to_string(own) + " against " + std::to_string(opponent));
        bool special = false;
        bool skill = false;
        const Played played = play(100 + own, choice, true, false, kFrameLimit, [&](KZPlayLayer* match) {
            special = special || (match->monsters[1] && match->monsters[1]->specialState >= 2);
            skill = skill || (match->monsters[1] && match->monsters[1]->skillState >= 2);
        });
        ASSERT_FALSE(played.result.empty()) << "no result after " << played.frames << " frames";
        ASSERT_NE(g_currentPlayLayer, nullptr);
        EXPECT_TRUE(g_currentPlayLayer->finished);
        const KZGameInfo* gameInfo = KZGameInfo::sharedInstance();
        EXPECT_NE(gameInfo->m_nScore[0], gameInfo->m_nScore[1]) << played.result;
        EXPECT_NE(played.result.find(" wins"), std::string::npos) << played.result;
        opponentSpecials += special;
        opponentSkills += skill;
    }
    EXPECT_GT(opponentSpecials, 0) << "the computer never fired a special";
    EXPECT_GT(opponentSkills, 0) << "the computer never used a skill";
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("[[[ERROR]]]"), std::string::npos) << line;
    }

    // What the matches left in the save reads back from the file.
    KZUserInfo* shared = KZUserInfo::sharedInstance();
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    KZUserInfo* loaded = KZUserInfo::create();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_nWin, shared->m_nWin);
    EXPECT_EQ(loaded->m_nLose, shared->m_nLose);
    EXPECT_EQ(loaded->m_nCoin, shared->m_nCoin);
    for (int i = 0; i < KZUserInfo::kStatCount; ++i) {
        EXPECT_EQ(loaded->m_nUserStat[i], shared->m_nUserStat[i]) << "statistic " << i;
    }
    loaded->release();
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
}
