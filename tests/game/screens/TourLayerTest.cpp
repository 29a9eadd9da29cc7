/*
 * Drives the tournament screen through its whole course and checks the result at each stage.
 * Stages covered: a fresh draw flying onto its first page, pairs playing in slot order until the
 * player's match hands over to Versus, and the simulated scores recomputed by hand from the same
 * seeded random stream. Also covered: the per-round result bookkeeping, a whole tournament won,
 * the screen rebuilt on return, and the home button and notice flow. Every test shares the session
 * in m_pGameInfo: m_nTourState holds the round, m_nTourValue each entrant's result and
 * m_bTourAlive who is still in. Tests advance time with tick, tickFor and tickUntil, or call the
 * layer's methods directly with its card pointers set by hand.
 */
#include <algorithm>
#include <set>
#include <string>

#include "engine/foundation/GXAffineTransform.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/support/GXRandom.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/TourCard.h"
#include "tests/game/screens/TourFixture.h"
#include "tests/harness/GXKeyPress.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// Where each of the eight cards of a round-of-32 page stands once it has flown in, indexed by
// slot. Slots 0 to 3 fill the left half and 4 to 7 the right half, each half as two rows of two.
const gx::GXPoint kPage[8] = {{120, 400}, {320, 400}, {120, 150}, {320, 150},
                              {640, 400}, {840, 400}, {640, 150}, {840, 150}};
// Home spots of the bracket's eight cards in the quarter-finals. Slots 0 to 3 run down the left
// edge at x 80 and slots 4 to 7 down the right edge at x 880, from y 550 to y 90.
const gx::GXPoint kQuarterSpots[8] = {{80, 550},  {80, 400},  {80, 240},  {80, 90},
                                      {880, 550}, {880, 400}, {880, 240}, {880, 90}};

// Positions end as floats after actions, so two points count as equal within half a point on each
// axis.
bool near(const gx::GXPoint& a, const gx::GXPoint& b)
{
    return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f;
}

// A computer entrant's strength and one side's points, worked out by hand
// from the same seeded draws the screen makes.
int handStrength(int character, int setLevel)
{
    // The base is the character index plus one, except for the listed characters, which get the
    // fixed bases 7, 8 or 9. For example, character 3 gets base 4.
    int base = character + 1;
    if (character == 10 || character == 11) {
        base = 7;
    } else if (character == 12 || character == 14) {
        base = 8;
    } else if (character == 13 || character == 15) {
        base = 9;
    }
    // Characters 9 and 15 always count as level 4, and any other character as its set level plus
    // one. One draw from the shared stream then adds 0 to 6. Example: character 10 at set level 2
    // is base 7 and level 3, so a draw giving 5 yields 7 * (3 + 5) = 56. Each call consumes
    // exactly one draw, so calls must come in the screen's order.
    const int level = character == 9 || character == 15 ? 4 : setLevel + 1;
    return base * (level + gx::gxRandomInt() % 7);
}

}  // namespace

class TourLayerTest : public TourTest {
protected:
    // A new tournament whose player loses the first match 2 to 5: the new
    // screen the finish brings back, once it has told the player so; null
    // when the notice never came.
    TourLayer* loseTheFirstMatch()
    {
        // Seed 3 makes the draw and every computer match before the player's come out the same on
        // each run.
        gx::gxRandomSeed(3);
        m_pDirector->setSkipDraw(true);
        runTour();
        // The player's first match can come only after several earlier pages have played, so the
        // wait allows up to 120 seconds of frames.
        if (!tickUntil([&] { return runningLayer<Versus>() != nullptr; }, 120)) {
            return nullptr;
        }
        // The scores are left as the finish layer would leave them: the player 2, the opponent 5.
        // The next screen takes them as a returning screen.
        m_pGameInfo->m_nScore[0] = 2;
        m_pGameInfo->m_nScore[1] = 5;
        TourLayer* layer = runTour();
        // The null check comes first so that tickUntil never probes a missing layer. The notice
        // must arrive within two seconds of the return.
        const bool told = layer && tickUntil([&] { return childOf<MessageBox>(layer) != nullptr; }, 2.0f);
        return told ? layer : nullptr;
    }
};

TEST_F(TourLayerTest, ANewTournamentDrawsAndBringsInTheFirstPage)
{
    // With seed 11 the draw, and so the player's entrant, is the same on every run.
    gx::gxRandomSeed(11);
    TourLayer* layer = runTour();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(m_pGameInfo->m_nTourState, 32) << "the round lives in the session";
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 4);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, -1);
    const int mine = m_pGameInfo->m_nTourMySlot;
    ASSERT_GE(mine, 0);
    ASSERT_LT(mine, 32);
    EXPECT_EQ(m_pGameInfo->m_aTourInfo[mine].m_nCharIndex, 0) << "the player's fighter stands in for its entrant";
    // The first page holds entrants 0 to 7 in slots of the same number. Each card starts off
    // screen at scale 0.4, and each m_nTourFirst flag starts at 1.
    for (int slot = 0; slot < 8; ++slot) {
        TourCard* card = layer->m_pCards[slot];
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->m_nEntrant, slot);
        EXPECT_EQ(card->m_bIsPlayer, slot == mine);
        EXPECT_TRUE(card->getPositionX() < 0 || card->getPositionX() > 960) << "waiting off screen: " << slot;
        EXPECT_FLOAT_EQ(card->getScaleY(), 0.4f);
        EXPECT_FLOAT_EQ(card->getScaleX(), slot % 2 ? -0.4f : 0.4f) << "odd slots face left";
        EXPECT_TRUE(scoreReads(card)) << slot;
        EXPECT_EQ(m_pGameInfo->m_nTourFirst[slot], 1);
    }
    // Timing as traced: the cards are still off screen at 0.95 s and all on their page spots by
    // 1.35 s. The first pair, slots 0 and 1, is chosen only after 1.5 s.
    tickFor(0.95f);
    EXPECT_TRUE(layer->m_pCards[0]->getPositionX() < 0) << "still out before 1.0 s";
    tickFor(0.4f);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_TRUE(near(layer->m_pCards[slot]->getPosition(), kPage[slot])) << slot;
    }
    EXPECT_EQ(layer->m_pCardA, nullptr) << "pairing starts at 1.5 s";
    tickFor(0.2f);
    ASSERT_NE(layer->m_pCardA, nullptr);
    EXPECT_EQ(layer->m_pCardA->m_nSlot, 0);
    EXPECT_EQ(layer->m_pCardB->m_nSlot, 1);
    EXPECT_EQ(layer->m_pCardA->m_pOpponent, layer->m_pCardB);
    EXPECT_TRUE(heard("CS_GoSound.mp3"));
    EXPECT_TRUE(heard("CS_Scroll.mp3"));
}

// The pairs of a page play in slot order, and the player's first match comes
// in the page that holds its entrant number, after the earlier pages.
TEST_F(TourLayerTest, PairsPlayInTurnUpToThePlayersFirstMatch)
{
    gx::gxRandomSeed(5);
    m_pDirector->setSkipDraw(true);
    TourLayer* layer = runTour();
    const int mine = m_pGameInfo->m_nTourMySlot;
    std::vector<int> pairs;
    // After each frame the check records card A's entrant whenever a new pair is chosen. It also
    // checks that card B is the next entrant up, until Versus takes over.
    const bool reached = tickUntil(
        [&] {
            if (runningLayer<Versus>()) {
                return true;
            }
            TourLayer* now = tour();
            if (now && now->m_pCardA && (pairs.empty() || pairs.back() != now->m_pCardA->m_nEntrant)) {
                pairs.push_back(now->m_pCardA->m_nEntrant);
                EXPECT_EQ(now->m_pCardB->m_nEntrant, now->m_pCardA->m_nEntrant + 1);
            }
            return false;
        },
        120);
    ASSERT_TRUE(reached) << "the player's match starts";
    ASSERT_FALSE(pairs.empty());
    // The last pair seen is the player's, which starts at its entrant rounded down to even. For
    // example, entrant 13 plays in the pair that starts at 12.
    EXPECT_EQ(pairs.back(), mine - mine % 2);
    // Pairs must read 0, 2, 4 and so on with none skipped, so every earlier pair played, in order.
    for (size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i], static_cast<int>(2 * i)) << "every pair of the earlier pages, in order";
    }
    // Every entrant before the player's pair has a nonzero result once its match has been decided.
    for (int entrant = 0; entrant < mine - mine % 2; ++entrant) {
        EXPECT_NE(m_pGameInfo->m_nTourValue[entrant], 0) << entrant;
    }
    // The entrant modulo 8 is its slot on the page.
    EXPECT_EQ(m_pGameInfo->m_nTourFirst[mine % 8], 2) << "the player's slot waits in play";
    EXPECT_EQ(m_pGameInfo->m_nPosition, 1);
    // XOR with 1 gives the pair partner, 12 against 13 for example. Versus receives that entrant's
    // character and set level as fighter 1.
    const KZMonsterInfo& opponent = m_pGameInfo->m_aTourInfo[mine ^ 1];
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[1].m_nCharIndex, opponent.m_nCharIndex);
    EXPECT_EQ(m_pGameInfo->m_aMonsterInfo[1].m_nSetLevel, opponent.m_nSetLevel);
    (void)layer;
}

TEST_F(TourLayerTest, SimulatedMatchesFollowTheHandComputation)
{
    // The cases cover plain characters, each fixed-base group, both fixed-level characters and an
    // exact mirror match.
    struct Case {
        int characterA, levelA, characterB, levelB;
    } cases[] = {{0, 0, 1, 0}, {10, 2, 15, 0}, {13, 4, 9, 0}, {12, 1, 14, 1}, {0, 0, 0, 0}};
    TourLayer* layer = runTour();
    TourCard* a = layer->m_pCards[0];
    TourCard* b = layer->m_pCards[1];
    // Cards are set by hand so that SimulateMatch works on slots 0 and 1 at once, without waiting
    // for pairing.
    layer->m_pCardA = a;
    layer->m_pCardB = b;
    int weakerTies = 0;
    int evenTies = 0;
    for (const Case& c : cases) {
        a->m_pInfo->m_nCharIndex = static_cast<int16_t>(c.characterA);
        a->m_pInfo->m_nSetLevel = static_cast<int16_t>(c.levelA);
        b->m_pInfo->m_nCharIndex = static_cast<int16_t>(c.characterB);
        b->m_pInfo->m_nSetLevel = static_cast<int16_t>(c.levelB);
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(testing::Message() << c.characterA << " against " << c.characterB << ", seed " << seed);
            // The hand computation consumes draws in the screen's order: strength A, strength B,
            // then 100 rounds of one draw for A and one for B.
            gx::gxRandomSeed(seed);
            const int strengthA = handStrength(c.characterA, c.levelA);
            const int strengthB = handStrength(c.characterB, c.levelB);
            int scoreA = 0;
            int scoreB = 0;
            for (int round = 0; round < 100; ++round) {
                // A side scores when its draw divides evenly by 110 minus its strength, floored at
                // 15. Strength 56 gives a divisor of 54, and any strength of 95 or more is clamped
                // to 15.
                scoreA += gx::gxRandomInt() % std::max(15, 110 - strengthA) == 0;
                scoreB += gx::gxRandomInt() % std::max(15, 110 - strengthB) == 0;
            }
            // A tie gives one extra point to the weaker side. At equal strength the condition is
            // false, so card A gets the point. The two counters record which rule broke each tie.
            if (scoreA == scoreB) {
                (strengthA > strengthB ? scoreB : scoreA) += 1;
                (strengthA == strengthB ? evenTies : weakerTies) += 1;
            }
            // Reseeding replays the very draws the hand computation just used, for SimulateMatch
            // to consume.
            gx::gxRandomSeed(seed);
            layer->SimulateMatch();
            EXPECT_EQ(layer->m_nScoreA, scoreA);
            EXPECT_EQ(layer->m_nScoreB, scoreB);
            EXPECT_NE(layer->m_nScoreA, layer->m_nScoreB) << "a simulated match always has a winner";
        }
    }
    // Both tie rules must come up among the 300 runs, or the hand rule for ties would go
    // unchecked.
    EXPECT_GT(weakerTies, 0) << "some ties went to the weaker side";
    EXPECT_GT(evenTies, 0) << "some ties of equal strength went to card A";

    // With no cards set, SimulateMatch is expected to log "CARD IS NIL".
    layer->m_pCardA = layer->m_pCardB = nullptr;
    gx::test::GXLogCapture log;
    layer->SimulateMatch();
    EXPECT_TRUE(log.contains("CARD IS NIL"));
}

TEST_F(TourLayerTest, MatchResultsFollowTheRound)
{
    // m_nTourValue holds the round an entrant went out in, or its final place. The round-of-32
    // winner gets 16, a quarter-final loser 8 and its winner 4. The semi-final winner gets 2 and
    // the semi-final loser 3, and the loser stays alive for the match for third. That match sets 3
    // and 4 and takes the round on to 2. The final sets 1 and 2.
    struct Case {
        const char* name;
        int round, scoreA, scoreB;
        int valueA, valueB;
        bool aliveA, aliveB;
        int roundAfter;
    } cases[] = {
        {"round of 32", 32, 3, 1, 16, 32, true, false, 32},
        {"level scores go to card B", 16, 2, 2, 16, 8, false, true, 16},
        {"quarter-final", 8, 0, 5, 8, 4, false, true, 8},
        {"semi-final: the loser stays for third place", 4, 1, 0, 2, 3, true, true, 4},
        {"third place: both go out", 3, 2, 1, 3, 4, false, false, 2},
        {"final", 2, 0, 1, 2, 1, false, true, 2},
    };
    TourLayer* layer = runTour();
    TourCard* a = layer->m_pCards[2];
    TourCard* b = layer->m_pCards[3];
    // The player watches from another slot, still in.
    m_pGameInfo->m_nTourMySlot = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pGameInfo->m_nTourState = c.round;
        // The previous case changed aliveness and colour, so both are reset for every case.
        m_pGameInfo->m_bTourAlive[2] = m_pGameInfo->m_bTourAlive[3] = true;
        a->SetNormalColor(false);
        b->SetNormalColor(false);
        layer->m_pCardA = a;
        layer->m_pCardB = b;
        layer->m_nScoreA = c.scoreA;
        layer->m_nScoreB = c.scoreB;
        layer->ApplyMatchResult();
        EXPECT_EQ(m_pGameInfo->m_nTourValue[2], c.valueA);
        EXPECT_EQ(m_pGameInfo->m_nTourValue[3], c.valueB);
        EXPECT_EQ(a->m_nResult, c.valueA);
        EXPECT_EQ(b->m_nResult, c.valueB);
        EXPECT_EQ(m_pGameInfo->m_bTourAlive[2], c.aliveA);
        EXPECT_EQ(m_pGameInfo->m_bTourAlive[3], c.aliveB);
        EXPECT_EQ(m_pGameInfo->m_nTourState, c.roundAfter);
        EXPECT_EQ(std::string(a->m_pScoreLabel->getString()), std::to_string(c.scoreA));
        EXPECT_FALSE(layer->m_bEndShown) << "the player is still in";
    }
    // The last case left card A as the final's loser. After half a second its base must still show
    // full red, not grey.
    tickFor(0.5f);
    EXPECT_EQ(a->m_pBase->getColor().r, 255) << "a runner-up is not greyed";

    // The player knocked out: its place, and the home button comes in.
    m_pGameInfo->m_nTourState = 32;
    m_pGameInfo->m_nTourMySlot = 3;
    m_pGameInfo->m_bTourAlive[2] = m_pGameInfo->m_bTourAlive[3] = true;
    layer->m_pCardA = a;
    layer->m_pCardB = b;
    layer->m_nScoreA = 4;
    layer->m_nScoreB = 2;
    layer->ApplyMatchResult();
    EXPECT_EQ(layer->m_nMyPlace, 32);
    EXPECT_TRUE(layer->m_bEndShown);
    EXPECT_FALSE(layer->m_pRateButton->isVisible()) << "no rating offer for a knocked-out player";
    tickFor(0.4f);
    EXPECT_FLOAT_EQ(layer->m_pBottomMenu->getPositionY(), 0);
    EXPECT_EQ(b->m_pBase->getColor().r, 70) << "the loser is grey";
    EXPECT_EQ(b->m_pScoreLabel->getColor().r, 150);
}

TEST_F(TourLayerTest, WinningEveryMatchCrownsThePlayer)
{
    // Seed 21 fixes the draw, and each player match returns 7 to 0, so the player wins throughout.
    gx::gxRandomSeed(21);
    std::vector<int> rounds;
    bool bracketChecked = false;
    bool pathChecked = false;
    bool finalChecked = false;
    TourCard* firstWinner = nullptr;
    const int coins = m_pUser->m_nCoin;
    const int wins = m_pUser->m_nTourWinCount;
    playTournament([] { return std::make_pair(7, 0); },
                   [&](TourLayer* layer) {
                       const int round = m_pGameInfo->m_nTourState;
                       if (rounds.empty() || rounds.back() != round) {
                           rounds.push_back(round);
                       }
                       // The layout is checked once, on the first quarter-final frame with a pair
                       // chosen. Cards shrink to 0.28 and the right four are mirrored. Slot 0's
                       // path runs from its home at (80, 550) to x 220, down to y 475, then in to
                       // x 330.
                       if (round == 8 && layer->m_pCardA && !bracketChecked) {
                           bracketChecked = true;
                           for (int slot = 0; slot < 8; ++slot) {
                               TourCard* card = layer->m_pCards[slot];
                               ASSERT_NE(card, nullptr);
                               EXPECT_TRUE(near(card->m_obHome, kQuarterSpots[slot])) << slot;
                               EXPECT_FLOAT_EQ(card->getScaleY(), 0.28f);
                               EXPECT_EQ(card->getScaleX() < 0, slot >= 4) << slot;
                               EXPECT_TRUE(scoreReads(card)) << slot;
                           }
                           TourCard* first = layer->m_pCards[0];
                           EXPECT_TRUE(near(first->m_obPath1, gx::GXPoint(220, 550)));
                           EXPECT_TRUE(near(first->m_obPath2, gx::GXPoint(220, 475)));
                           EXPECT_TRUE(near(first->m_obPath3, gx::GXPoint(330, 475)));
                       }
                       // A quarter-final loser keeps its 8 and its winner moves to 4. A value that
                       // is neither 8 nor the unset 0 therefore marks slot 0's entrant as having
                       // won.
                       if (round == 8 && bracketChecked && !firstWinner &&
                           m_pGameInfo->m_nTourValue[layer->m_pCards[0]->m_nEntrant] != 8 &&
                           m_pGameInfo->m_nTourValue[layer->m_pCards[0]->m_nEntrant] != 0) {
                           firstWinner = layer->m_pCards[0];
                       }
                       // The check waits until the winner has stopped moving on the screen still
                       // running, not on one replaced by a return.
                       if (firstWinner && !pathChecked && m_pGameInfo->m_nTourFirst[0] == 0 &&
                           firstWinner->numberOfRunningActions() == 0 && layer == tour()) {
                           pathChecked = true;
                           EXPECT_TRUE(near(firstWinner->getPosition(), gx::GXPoint(330, 475)))
                               << "slot 0's winner walked onto its semi-final spot";
                           EXPECT_TRUE(scoreReads(firstWinner)) << "and its score reads again";
                       }
                       // While the final is pending both finalists hold result 2. They stand at x
                       // 400 and 560, in either order, both at y 320.
                       if (round == 2 && layer->m_pCardA && !finalChecked && layer->m_pCardA->m_nResult == 2 &&
                           layer->m_pCardB->m_nResult == 2) {
                           finalChecked = true;
                           std::set<float> xs = {layer->m_pCardA->getPositionX(), layer->m_pCardB->getPositionX()};
                           EXPECT_EQ(xs, (std::set<float>{400, 560}));
                           EXPECT_FLOAT_EQ(layer->m_pCardA->getPositionY(), 320);
                           EXPECT_FLOAT_EQ(layer->m_pCardB->getPositionY(), 320);
                       }
                   });
    EXPECT_TRUE(bracketChecked && finalChecked);
    // The round passes through every stage: 32, 16, 8, semi-final, third place, final, decided.
    EXPECT_EQ(rounds, (std::vector<int>{32, 16, 8, 4, 3, 2, 1}));
    // The match for third is not the player's, so there are five player matches.
    EXPECT_EQ(m_nPlayerMatches, 5) << "32, 16, quarter-final, semi-final and final";
    const std::vector<int> counts = resultCounts();
    // Of the 32 entrants, 16 went out in the round of 32, 8 in the round of 16 and 4 in the
    // quarter-finals, and one each holds places 1 to 4.
    EXPECT_EQ(counts[32], 16);
    EXPECT_EQ(counts[16], 8);
    EXPECT_EQ(counts[8], 4);
    for (int place : {4, 3, 2, 1}) {
        EXPECT_EQ(counts[place], 1) << place;
    }
    EXPECT_EQ(m_pGameInfo->m_nTourValue[m_pGameInfo->m_nTourMySlot], 1);
    TourLayer* layer = tour();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_nMyPlace, 1);
    // Winning pays 2000 coins, adds one tournament win, and submits the new count to leaderboard
    // 5.
    EXPECT_EQ(m_pUser->m_nCoin, coins + 2000);
    EXPECT_EQ(m_pUser->m_nTourWinCount, wins + 1);
    EXPECT_EQ(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->GetSubmittedScore(5), wins + 1);
    EXPECT_EQ(m_pGameInfo->m_nTourState, 1) << "the record stays over until the main menu";
}

TEST_F(TourLayerTest, AReturningScreenRebuildsThePageAndTakesTheScores)
{
    gx::gxRandomSeed(3);
    m_pDirector->setSkipDraw(true);
    runTour();
    ASSERT_TRUE(tickUntil([&] { return runningLayer<Versus>() != nullptr; }, 120));
    const int mine = m_pGameInfo->m_nTourMySlot;
    const int other = mine ^ 1;
    // m_nTourSecond holds the entrants of the page in play. It is copied before the return to
    // compare with the rebuilt page.
    std::vector<int> entrants(std::begin(m_pGameInfo->m_nTourSecond), std::end(m_pGameInfo->m_nTourSecond));
    m_pGameInfo->m_nScore[0] = 2;
    m_pGameInfo->m_nScore[1] = 5;
    TourLayer* layer = runTour();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->m_bReturning);
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(layer->m_pCards[slot]->m_nEntrant, entrants[slot]) << "the same page";
        EXPECT_TRUE(near(layer->m_pCards[slot]->getPosition(), kPage[slot])) << "already in place";
    }
    ASSERT_NE(layer->m_pCardA, nullptr);
    // The pair picked up again is the player's, so its lower entrant equals the lower of the
    // player and its opponent.
    EXPECT_EQ(std::min(layer->m_pCardA->m_nEntrant, layer->m_pCardB->m_nEntrant), std::min(mine, other));
    tickFor(0.3f);
    // Within 0.3 s the stored scores are applied: the player lost 2 to 5 in the round of 32.
    EXPECT_EQ(m_pGameInfo->m_nTourValue[mine], 32) << "the player lost 2 to 5";
    EXPECT_EQ(m_pGameInfo->m_nTourValue[other], 16);
    EXPECT_FALSE(m_pGameInfo->m_bTourAlive[mine]);
    EXPECT_EQ(layer->m_nMyPlace, 32);
    EXPECT_TRUE(layer->m_bEndShown) << "home comes in at once";
    TourCard* own = layer->m_pCards[mine % 8];
    EXPECT_STREQ(own->m_pScoreLabel->getString(), "2");
    EXPECT_STREQ(layer->m_pCards[other % 8]->m_pScoreLabel->getString(), "5");
}

// A player knocked out in the round of 32 is told so over the end menu while
// the other matches go on; Enter closes the notice, then takes home at once:
// a player who is out has nothing left to give up. One still in the
// tournament is asked first.
TEST_F(TourLayerTest, ALossInTheRoundOf32TellsThePlayerAndEnterGoesHome)
{
    TourLayer* layer = loseTheFirstMatch();
    ASSERT_NE(layer, nullptr) << "the player is told";
    MessageBox* notice = childOf<MessageBox>(layer);
    EXPECT_STREQ(notice->getTitle(), "You are out!");
    EXPECT_FALSE(notice->getCancelItem()->isVisible()) << "a notice, not a question";
    EXPECT_TRUE(layer->m_bEndShown);
    // A round still at 16 or more shows that the matches go on behind the notice.
    EXPECT_GE(m_pGameInfo->m_nTourState, 16) << "the bracket goes on behind it";

    tickFor(0.5f);
    const auto enter = [this] { gx::test::pressKey(m_pView, SDLK_RETURN); };
    enter();
    tickFor(0.5f);
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "Enter closed the notice";
    EXPECT_EQ(tour(), layer) << "and left the end menu in front";
    // The second Enter goes home with no question, because the player is out. Leaving sets the
    // round to -1.
    enter();
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "no question: the player is out";
    ASSERT_TRUE(tickUntil([&] { return runningLayer<KZMainLayer>() != nullptr; }, 2.0f)) << "home";
    EXPECT_EQ(m_pGameInfo->m_nTourState, -1) << "the tournament is discarded";
}

// A player out in the round of 32 who leaves the notice up and watches the
// pages turn to the last eight: the home button has left the bracket's
// corner, and Enter, once it has closed the notice, presses the button
// where it stands now and goes home.
TEST_F(TourLayerTest, EnterFollowsTheHomeButtonIntoTheBracketBehindTheNotice)
{
    TourLayer* layer = loseTheFirstMatch();
    ASSERT_NE(layer, nullptr) << "the player is told";
    // The pages must reach the quarter-finals with a pair chosen and the screen no longer busy,
    // within 120 seconds.
    ASSERT_TRUE(tickUntil([&] { return m_pGameInfo->m_nTourState == 8 && layer->m_pCardA && !layer->m_bBusy; }, 120))
        << "the pages turned to the last eight";
    ASSERT_NE(childOf<MessageBox>(layer), nullptr) << "the notice is still up";
    // The button's world box is its content rectangle mapped through its node-to-world transform.
    const gx::GXSize size = layer->m_pHomeButton->getContentSize();
    const gx::GXRect home = gx::GXRectApplyAffineTransform(gx::GXRect(0, 0, size.width, size.height),
                                                           layer->m_pHomeButton->getNodeToWorldTransform());
    EXPECT_GT(home.getMinX(), 300.0f) << "between the bracket's cards, not in its corner";

    gx::test::pressKey(m_pView, SDLK_RETURN);
    tickFor(0.5f);
    EXPECT_EQ(childOf<MessageBox>(layer), nullptr) << "Enter closed the notice";
    // The point the confirm control touches lies inside the button's moved box, so Enter presses
    // the button where it now stands.
    const gx::GXPoint enter = gx::GXTouchBindings::sharedBindings()->pointOf(gx::GXTouchControl::kConfirm);
    EXPECT_TRUE(home.containsPoint(enter)) << "Enter presses the button where it stands";
    gx::test::pressKey(m_pView, SDLK_RETURN);
    ASSERT_TRUE(tickUntil([&] { return runningLayer<KZMainLayer>() != nullptr; }, 2.0f)) << "home";
}

// The home button of a player out in the last eight comes up clear of the
// bracket's cards, which reach down to the screen's foot in its corners;
// when the podium comes it goes back to its corner, clear of the podium,
// and Enter follows it.
TEST_F(TourLayerTest, TheHomeButtonStandsClearOfTheBracketAndOfThePodium)
{
    m_pDirector->setSkipDraw(true);
    // Entrant 8 is among the bracket's eight, so the player holds a card in the quarter-finals.
    drawBracket(8);
    TourLayer* layer = runTour();
    ASSERT_NE(layer, nullptr);
    tickFor(1.2f);
    layer->ShowEndMenu();
    tickFor(0.5f);
    const auto worldBox = [](gx::GXNode* node) {
        const gx::GXSize size = node->getContentSize();
        return gx::GXRectApplyAffineTransform(gx::GXRect(0, 0, size.width, size.height),
                                              node->getNodeToWorldTransform());
    };
    // Two boxes are apart when one lies wholly to one side of the other; touching edges count as
    // apart.
    const auto apart = [](const gx::GXRect& a, const gx::GXRect& b) {
        return a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
               b.getMaxY() <= a.getMinY();
    };
    const gx::GXRect home = worldBox(layer->m_pHomeButton);
    int cards = 0;
    for (TourCard* card : layer->m_pCards) {
        if (card && card->isVisible()) {
            ++cards;
            EXPECT_TRUE(apart(home, worldBox(card->m_pOutline))) << "card of slot " << card->m_nSlot;
        }
    }
    EXPECT_EQ(cards, 8);

    // Once the podium shows, the button's box must start at the left edge and clear the podium,
    // with the confirm point inside it.
    layer->ShowEnding();
    tickFor(0.5f);
    const gx::GXRect corner = worldBox(layer->m_pHomeButton);
    EXPECT_LT(corner.getMinX(), 1.0f) << "in its corner";
    EXPECT_TRUE(apart(corner, worldBox(layer->m_pPodium)));
    const gx::GXPoint enter = gx::GXTouchBindings::sharedBindings()->pointOf(gx::GXTouchControl::kConfirm);
    EXPECT_TRUE(corner.containsPoint(enter)) << "Enter presses the button where it stands";
}

// While the player is still in, home asks before the tournament is given up.
TEST_F(TourLayerTest, HomeAsksWhileThePlayerIsStillIn)
{
    gx::gxRandomSeed(3);
    m_pDirector->setSkipDraw(true);
    TourLayer* layer = runTour();
    ASSERT_NE(layer, nullptr);
    tickFor(1.0f);
    layer->ShowEndMenu();
    tickFor(0.5f);
    // Pressing home while still in raises the question titled by GameMessage(0, false) and locks
    // the buttons, and the screen stays.
    layer->menuCallback(layer->m_pHomeButton);
    MessageBox* question = childOf<MessageBox>(layer);
    ASSERT_NE(question, nullptr);
    EXPECT_STREQ(question->getTitle(), GameMessage(0, false)->getCString());
    EXPECT_TRUE(layer->m_bButtonLock);
    EXPECT_EQ(tour(), layer);
}

TEST_F(TourLayerTest, LeavingForTheMenuDiscardsTheTournament)
{
    // The first draw with seed 8 is recorded before leaving the tournament.
    gx::gxRandomSeed(8);
    runTour();
    tickFor(0.5f);
    std::vector<int16_t> first;
    for (const KZMonsterInfo& entrant : m_pGameInfo->m_aTourInfo) {
        first.push_back(entrant.m_nCharIndex);
    }
    tour()->GoToMainMenu();
    tickFor(0.5f);
    ASSERT_NE(runningLayer<KZMainLayer>(), nullptr);
    EXPECT_EQ(m_pGameInfo->m_nTourState, -1);

    gx::gxRandomSeed(9);
    // The mode is set to 4 again, as SetUp set it, so that the next screen starts a tournament.
    m_pGameInfo->m_nGameMode = 4;
    runTour();
    std::vector<int16_t> second;
    for (const KZMonsterInfo& entrant : m_pGameInfo->m_aTourInfo) {
        second.push_back(entrant.m_nCharIndex);
    }
    EXPECT_EQ(m_pGameInfo->m_nTourState, 32);
    // A different seed must give a different lineup, and all results start at 0.
    EXPECT_NE(first, second) << "a new draw";
    for (int value : m_pGameInfo->m_nTourValue) {
        EXPECT_EQ(value, 0);
    }
}
