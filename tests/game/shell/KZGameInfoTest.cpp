/*
 * Tests KZGameInfo, the game-wide state: its design size and scale, its two depths of reset, the
 * match clock, the test match length read from text, how the next opponent is chosen in the
 * arcade, survival and arena modes, and how a tournament bracket is filled. Each test gets a fresh
 * KZGameInfo built after a stub view with a fixed frame is installed on the director. Teardown
 * releases the info, purges the director and pops the autorelease pool. Opponent tests seed
 * gx::gxRandomSeed first so each run can be repeated, and they mark m_bCharUsed themselves between
 * calls, as the match screen would.
 */
#include "game/shell/KZGameInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "engine/GXDirector.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/platform/GXEGLViewProtocol.h"
#include "engine/support/GXRandom.h"
#include "game/shell/KZMatchStats.h"
#include "tests/harness/GXTestGL.h"

namespace {

// A view stub with a fixed frame that reports GL as ready and ignores buffer swaps, ending and
// keyboard state, so the director can run without a window.
class WindowView : public gx::GXEGLViewProtocol {
public:
    // The frame is twice the 960x640 design size, which is what the 2.0 scales in
    // DesignSizeAndScale match.
    WindowView() { setFrameSize(1920, 1280); }
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

class KZGameInfoTest : public gx::test::GXGLTest {
protected:
    void SetUp() override
    {
        GXGLTest::SetUp();
        // The view goes in before KZGameInfo::create, so the info is built while this frame is in
        // place.
        gx::GXDirector::sharedDirector()->setOpenGLView(&m_view);
        m_info = KZGameInfo::create();
        ASSERT_NE(nullptr, m_info);
    }
    void TearDown() override
    {
        // Release the info first, then purge the director, then drain whatever was autoreleased
        // during the test.
        m_info->release();
        gx::GXDirector::sharedDirector()->purgeDirector();
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }

    WindowView m_view;
    KZGameInfo* m_info = nullptr;
};

TEST_F(KZGameInfoTest, DesignSizeAndScale)
{
    // Worked: 1920 / 960 = 2 across and 1280 / 640 = 2 down.
    EXPECT_FLOAT_EQ(2.0f, m_info->m_fScaleX);
    EXPECT_FLOAT_EQ(2.0f, m_info->m_fScaleY);
    EXPECT_FLOAT_EQ(960.0f, m_info->m_obWinSize.width);
    // 320 is half of the 640 design height.
    EXPECT_FLOAT_EQ(320.0f, m_info->m_obWinCenter.y);
    EXPECT_NE(nullptr, m_info->m_pMagicStone);
    EXPECT_EQ(0, m_info->m_aMonsterInfo[1].m_nCharIndex);
}

// A partial reset keeps the match setup (mode, submode, network flag, tour state, handshake) and
// clears the match itself; a full reset also clears the setup and draws a new handshake.
TEST_F(KZGameInfoTest, Resets)
{
    m_info->m_nGameMode = 1;
    m_info->m_nSubMode = 2;
    m_info->m_nNetworkGame = 1;
    m_info->m_nTourState = 8;
    m_info->m_nScore[0] = 3;
    m_info->m_fRemainTime = 12.0f;
    m_info->m_bPlaying = true;
    g_matchStats[4] = 7;

    // A fixed seed makes the handshake drawn by the full reset below repeatable.
    gx::gxRandomSeed(1);
    m_info->m_nHandshakeNumber = 4242;
    m_info->ResetGameInformation(false);
    // The sides of a network game are elected from this number: a match or
    // a selection between two of its matches keeps it.
    EXPECT_EQ(4242, m_info->m_nHandshakeNumber);
    const int firstHandshake = m_info->m_nHandshakeNumber;
    EXPECT_EQ(1, m_info->m_nGameMode);
    EXPECT_EQ(2, m_info->m_nSubMode);
    EXPECT_EQ(1, m_info->m_nNetworkGame);
    EXPECT_EQ(8, m_info->m_nTourState);
    EXPECT_EQ(0, m_info->m_nScore[0]);
    EXPECT_FLOAT_EQ(90.0f, m_info->m_fRemainTime);
    EXPECT_FALSE(m_info->m_bPlaying);
    EXPECT_TRUE(m_info->m_bRallyOver);
    // The partial reset also zeroes the global match statistics.
    EXPECT_EQ(0, g_matchStats[4]);
    EXPECT_GE(firstHandshake, 0);
    EXPECT_LT(firstHandshake, 300000);

    // The full reset replaces 4242 with a new handshake and puts mode, submode and tour state back
    // to -1 and the network flag to 0.
    m_info->ResetGameInformation(true);
    EXPECT_NE(firstHandshake, m_info->m_nHandshakeNumber);
    EXPECT_EQ(-1, m_info->m_nGameMode);
    EXPECT_EQ(-1, m_info->m_nSubMode);
    EXPECT_EQ(0, m_info->m_nNetworkGame);
    EXPECT_EQ(-1, m_info->m_nTourState);
}

TEST_F(KZGameInfoTest, TheClock)
{
    const struct {
        const char* what;
        bool playing, skill;
        int mode, subMode;
        float start, dt, expected;
    } cases[] = {
        {"play", true, false, 0, -1, 90.0f, 1.0f, 88.73f},
        {"skill time", true, true, 0, -1, 90.0f, 1.0f, 90.0f},
        {"before play", false, false, 0, -1, 90.0f, 1.0f, 90.0f},
        {"defence course", true, false, 3, 1, 90.0f, 1.0f, 90.0f},
        {"attack course", true, false, 3, 2, 90.0f, 1.0f, 90.0f},
        {"practice match", true, false, 3, 0, 90.0f, 1.0f, 88.73f},
        {"never below 0", true, false, 0, -1, 0.5f, 1.0f, 0.0f},
    };
    // One info serves every case, so each case sets all five inputs before the update.
    for (const auto& c : cases) {
        m_info->m_bPlaying = c.playing;
        m_info->m_bSkillTime = c.skill;
        m_info->m_nGameMode = c.mode;
        m_info->m_nSubMode = c.subMode;
        m_info->m_fRemainTime = c.start;
        m_info->UpdateRemainTime(c.dt);
        EXPECT_NEAR(c.expected, m_info->m_fRemainTime, 1e-4) << c.what;
    }
}

// The network process tests shorten a network match through the
// environment; only a number of seconds within the match's own length counts.
TEST_F(KZGameInfoTest, TheTestMatchLength)
{
    // Only a positive, finite number no greater than 90 is used. Empty, null, zero, negative, over
    // 90, trailing text, nan, inf and overflowing text all fall back to 90; a leading space and a
    // fraction are accepted.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {nullptr, 90.0f}, {"", 90.0f},    {"12", 12.0f},  {"1", 1.0f},    {"90", 90.0f},
        {"12.5", 12.5f},  {"0", 90.0f},   {"-5", 90.0f},  {"91", 90.0f},  {"12s", 90.0f},
        {"abc", 90.0f},   {"nan", 90.0f}, {"inf", 90.0f}, {" 12", 12.0f}, {"1e9999", 90.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, KZGameInfo::ReadTestMatchSeconds(c.text)) << (c.text ? c.text : "(unset)");
    }
    // The process's own environment sets no length: every match is a whole one.
    m_info->m_nNetworkGame = 1;
    EXPECT_FLOAT_EQ(90.0f, m_info->MatchSeconds());
    m_info->m_nNetworkGame = 0;
    EXPECT_FLOAT_EQ(90.0f, m_info->MatchSeconds());
}

// For 40 seeds, and a player character of seed % 9, the arcade offers unused regular opponents,
// then 8 or 15, then 9. Characters 9 and 15 come with set 0 and parts 78, and -1 ends the run.
TEST_F(KZGameInfoTest, ArcadeRunsEndWithEightAndNine)
{
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        gx::gxRandomSeed(seed);
        m_info->ResetMatchState();
        m_info->m_nGameMode = 0;
        m_info->m_nMatchCount = 0;
        m_info->m_aMonsterInfo[0].ResetMonsterInfo(static_cast<short>(seed % 9));
        int regular = 0;
        bool sawEightOrFifteen = false;
        for (int match = 0; match < 40; ++match) {
            const KZMatchChoice next = m_info->NextMatchCharacter();
            if (next.character == -1) {
                break;
            }
            ASSERT_GE(next.character, 0);
            ASSERT_LE(next.setLevel, 4);
            // Parts are either 78 or an item from 0 to 5.
            ASSERT_TRUE(next.parts == 78 || (next.parts >= 0 && next.parts <= 5));
            if (next.character == 8 || next.character == 15) {
                sawEightOrFifteen = true;
            } else if (next.character == 9) {
                // 9 comes only after 8 or 15 has been offered, and only once 8 is marked used.
                ASSERT_TRUE(sawEightOrFifteen) << seed;
                ASSERT_TRUE(m_info->m_bCharUsed[8]);
            } else {
                // No regular opponent may follow 8 or 15, and none may repeat.
                ASSERT_FALSE(sawEightOrFifteen) << seed;
                ASSERT_FALSE(m_info->m_bCharUsed[next.character]) << seed;
                ++regular;
            }
            if (next.character == 9 || next.character == 15) {
                EXPECT_EQ(0, next.setLevel);
                EXPECT_EQ(78, next.parts);
            }
            // The screen that starts the match marks the opponent; 15 counts as 8.
            m_info->m_bCharUsed[next.character == 15 ? 8 : next.character] = true;
        }
        EXPECT_LE(regular, 7) << seed;
        // Every run reaches 9 within the 40-match cap.
        EXPECT_TRUE(m_info->m_bCharUsed[9]) << seed;
    }
}

// Survival (mode 1) and arena (mode 5) never offer 9 or 15. Sixty draws are more than there are
// characters, so the check that each one is unused holds only because the used flags start over.
TEST_F(KZGameInfoTest, SurvivalAndArenaNeverOfferNineOrFifteen)
{
    for (int mode : {1, 5}) {
        gx::gxRandomSeed(static_cast<uint32_t>(mode));
        m_info->ResetMatchState();
        m_info->m_nGameMode = mode;
        m_info->m_nMatchCount = 0;
        for (int match = 0; match < 60; ++match) {
            const KZMatchChoice next = m_info->NextMatchCharacter();
            ASSERT_NE(9, next.character);
            ASSERT_NE(15, next.character);
            ASSERT_FALSE(m_info->m_bCharUsed[next.character]) << "the used flags start over";
            ASSERT_GE(next.setLevel, 0);
            ASSERT_LE(next.setLevel, 4);
            m_info->m_bCharUsed[next.character] = true;
        }
        m_info->m_nGameMode = 1;
        m_info->m_nMatchCount = 44;
        // Worked: 44 matches / 15 gives set 2 for character 3, while 9 is always at set 0.
        EXPECT_EQ(2, m_info->GetNextSet(3)) << "outside the arcade, match count / 15";
        EXPECT_EQ(0, m_info->GetNextSet(9));
        EXPECT_EQ(78, m_info->GetNextParts(15, 3));
    }
}

// For 60 seeds, with the player as character 2, no character other than the player's is entered
// more than four times, and at most one is entered four times. 9 and 15 are entered at most once,
// and no other character repeats a set level. Every slot starts alive.
TEST_F(KZGameInfoTest, TournamentBrackets)
{
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        gx::gxRandomSeed(seed);
        m_info->m_aMonsterInfo[0].ResetMonsterInfo(2);
        m_info->InitTourInformation();
        std::map<int, int> slots;
        std::map<std::pair<int, int>, int> pairs;
        for (int slot = 0; slot < KZGameInfo::kTourSlots; ++slot) {
            // The player's own slot is left out of the counts.
            if (slot == m_info->m_nTourMySlot) {
                continue;
            }
            const KZMonsterInfo& entrant = m_info->m_aTourInfo[slot];
            ++slots[entrant.m_nCharIndex];
            ++pairs[{entrant.m_nCharIndex, entrant.m_nSetLevel}];
            EXPECT_TRUE(m_info->m_bTourAlive[slot]);
        }
        EXPECT_LE(slots[9], 1) << seed;
        EXPECT_LE(slots[15], 1) << seed;
        int overThree = 0;
        for (const auto& entry : slots) {
            EXPECT_LE(entry.second, 4) << seed << " character " << entry.first;
            overThree += entry.second > 3 ? 1 : 0;
        }
        EXPECT_LE(overThree, 1) << seed;
        for (const auto& entry : pairs) {
            if (entry.first.first != 9 && entry.first.first != 15) {
                EXPECT_EQ(1, entry.second) << seed;
            }
        }
        EXPECT_GE(m_info->m_nTourMySlot, 0);
        EXPECT_LT(m_info->m_nTourMySlot, 32);
        EXPECT_EQ(2, m_info->m_aTourInfo[m_info->m_nTourMySlot].m_nCharIndex);
        // A freshly filled bracket sets the tour state to 32.
        EXPECT_EQ(32, m_info->m_nTourState);
    }
}

}  // namespace
