/*
 * Covers the stage extras on KZPlayLayer: the stage 1 flyer that may carry a bonus gem worth 200
 * coins, and the earthquake that shakes the layer, drops stones into the physics world and
 * flickers the backdrop. The fixture starts matches with the stage bonus cleared, hunts random
 * seeds for a match with a gem, and can freeze the rallies and speed the clock by eight so the
 * flyer's actions finish quickly. A quake only takes when the layer runs no action, which is why
 * the quake tests start from quietMatch.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GXScheduler.h"
#include "engine/actions/GXDelayTime.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/foundation/GXInteger.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/support/GXRandom.h"
#include "game/match/KZPlayLayer.h"
#include "game/skills/SpecialForce.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXAudioRecorder.h"

namespace {

class KZStageBonusTest : public PlayTest {
protected:
    KZPlayLayer* startStage(int stage)
    {
        // m_bStageBonus is cleared after setMatch so a gem may appear;
        // NoGemWhileTheBonusWasTakenThisStage sets it instead.
        setMatch(0, 1, stage);
        m_pGameInfo->m_bStageBonus = false;
        return startMatch();
    }
    void leaveMatch()
    {
        m_pDirector->replaceScene(gx::GXScene::create());
        // The empty scene replaces the match and two frames run, so a following startStage begins
        // on a fresh scene.
        tick(2);
    }
    // Stage 1 with the flyer carrying its gem: one match in seven has one.
    KZPlayLayer* startWithGem()
    {
        // Seeds are tried in order from 1; each miss leaves its match before the next try, and
        // nullptr after seed 119 means no gem was found.
        for (int seed = 1; seed < 120; ++seed) {
            gx::gxRandomSeed(seed);
            KZPlayLayer* match = startStage(1);
            if (match && match->stageNodesC[1]) {
                return match;
            }
            leaveMatch();
        }
        return nullptr;
    }
    // The gem's middle on the screen.
    static gx::GXPoint gemCentre(KZPlayLayer* match)
    {
        return match->stageNodesC[1]->convertToWorldSpaceAR(gx::GXPoint(0, 0));
    }
    static void touch(KZPlayLayer* match, gx::GXPoint point)
    {
        // Every touch slot is zeroed first so only slot 0 holds a point and earlier touches cannot
        // be dispatched again.
        std::fill(std::begin(match->touchPoints), std::end(match->touchPoints), gx::GXPoint(0, 0));
        match->touchPoints[0] = point;
        match->DispatchTouch(0);
    }
    static int busyStones(KZPlayLayer* match)
    {
        return static_cast<int>(std::count_if(std::begin(match->stoneSprites), std::end(match->stoneSprites),
                                              [](gx::GXSprite* s) { return s->numberOfRunningActions() > 0; }));
    }
    // The stage alone, eight times as fast: the flyer's flight is made of
    // actions on the virtual clock, and the rallies, which set the clock's
    // pace, are held.
    void fastForward(KZPlayLayer* match)
    {
        // Stopping the update and the StartMatch callback keeps rallies from starting, leaving the
        // stage actions alone to run at eight times speed.
        match->unscheduleUpdate();
        match->unschedule(static_cast<gx::GXScheduleSelector>(&KZPlayLayer::StartMatch));
        m_pDirector->getScheduler()->setTimeScale(8.0f);
    }
    // The quake as a frame of the game asks for it: what it makes lives in
    // that frame's pool, so the layer's actions are its only owners after.
    static void quake(KZPlayLayer* match, float duration, float strength)
    {
        gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
        match->MakeEarthQuake(duration, strength);
        gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    }
    // A match on stage 0 whose layer runs nothing, so that a quake is taken.
    KZPlayLayer* quietMatch()
    {
        KZPlayLayer* match = startStage(0);
        if (match) {
            // Any running action on the layer makes MakeEarthQuake drop the request, as
            // BusyStonesAreSkippedAndAnyLayerActionDropsTheQuake shows.
            match->stopAllActions();
        }
        return match;
    }
};

}  // namespace

TEST_F(KZStageBonusTest, NoGemWhileTheBonusWasTakenThisStage)
{
    for (int seed = 1; seed <= 4; ++seed) {
        gx::gxRandomSeed(seed);
        setMatch(0, 1, 1);
        m_pGameInfo->m_bStageBonus = true;
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        // With the bonus already taken no seed gives a gem, and the bonus action counts as done at
        // once.
        EXPECT_EQ(match->stageNodesC[1], nullptr) << seed;
        EXPECT_TRUE(match->bonusActionDone) << seed;
        leaveMatch();
    }
}

TEST_F(KZStageBonusTest, TheGemRidesTheFlyerAcrossAndGoesWithIt)
{
    KZPlayLayer* match = startWithGem();
    ASSERT_NE(match, nullptr);
    gx::GXNode* flyer = match->stageNodesC[0];
    gx::GXNode* gem = match->stageNodesC[1];
    EXPECT_FALSE(match->bonusActionDone);
    EXPECT_EQ(gem->getParent(), flyer);
    EXPECT_EQ(gem->getZOrder(), -1);
    EXPECT_FLOAT_EQ(gem->getScale(), 0.7f);
    EXPECT_TRUE(gem->getPosition().equals(gx::GXPoint(10, 35)));
    EXPECT_FLOAT_EQ(gem->getRotation(), 45.0f);
    EXPECT_TRUE(flyer->getPosition().equals(gx::GXPoint(0, 320)));
    // The flyer is retained so it can still be inspected after the match frees it; the release
    // below balances this.
    flyer->retain();
    fastForward(match);
    float setOff = -1;
    float furthest = 0;
    for (int frame = 1; frame <= 4 * 60 && match->stageNodesC[0]; ++frame) {
        tick();
        if (setOff < 0 && flyer->getPositionX() != 0) {
            // Frames become game seconds through the eight-times clock at 60 frames a second: a
            // flyer first moving on frame 30 sets off at 4 s.
            setOff = static_cast<float>(frame) * 8.0f / 60.0f;
        }
        furthest = std::max(furthest, flyer->getPositionX());
    }
    EXPECT_GE(setOff, 3.0f);
    EXPECT_LE(setOff, 22.2f);
    EXPECT_NEAR(furthest, 1060.0f, 1.0f);
    EXPECT_EQ(match->stageNodesC[0], nullptr) << "the freed flyer leaves no slot behind";
    EXPECT_EQ(match->stageNodesC[1], nullptr) << "nor does its untaken gem";
    EXPECT_EQ(flyer->getParent(), nullptr);
    EXPECT_TRUE(match->bonusActionDone);
    flyer->release();
    m_pGameInfo->m_bPlaying = true;
    // With the gem gone, a bonus check in mid-court while playing leaves the bonus untaken.
    match->CheckStageBonus1(gx::GXPoint(480, 320));
    EXPECT_FALSE(m_pGameInfo->m_bStageBonus);
}

// Only while the clock runs; once, however many fingers land on it; the gem
// is taken where it is seen, its middle, and stays there on the layer.
TEST_F(KZStageBonusTest, ATouchOnTheGemPaysOnceWhileTheClockRuns)
{
    KZPlayLayer* match = startWithGem();
    ASSERT_NE(match, nullptr);
    gx::GXNode* gem = match->stageNodesC[1];
    const int coins = match->userInfo->m_nCoin;
    // m_bPlaying false stands for the time before the serve; a touch then pays nothing.
    m_pGameInfo->m_bPlaying = false;
    touch(match, gemCentre(match));
    EXPECT_EQ(match->userInfo->m_nCoin, coins) << "before the serve";

    m_pGameInfo->m_bPlaying = true;
    gx::test::GXAudioRecorder sounds;
    touch(match, gx::GXPoint(gemCentre(match).x + 60, gemCentre(match).y));
    EXPECT_EQ(match->userInfo->m_nCoin, coins) << "beside the gem";
    // A point on the gem's visible upper right, off its local origin.
    const gx::GXSize size = gem->getContentSize();
    // Three quarters across and up the content size, converted to the screen, tests the gem by its
    // drawn area rather than its anchor.
    const gx::GXPoint seen = gem->convertToWorldSpace(gx::GXPoint(size.width * 0.75f, size.height * 0.75f));
    // The centre is read before the touch because the taken gem is moved onto the layer at exactly
    // that point.
    const gx::GXPoint centre = gemCentre(match);
    touch(match, seen);
    EXPECT_EQ(match->userInfo->m_nCoin, coins + 200);
    EXPECT_TRUE(m_pGameInfo->m_bStageBonus);
    EXPECT_EQ(gem->getParent(), match);
    // Once taken the gem sits on the layer itself at z 14 instead of under the flyer at z -1.
    EXPECT_EQ(gem->getZOrder(), 14);
    EXPECT_NEAR(gem->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(gem->getPositionY(), centre.y, 0.01f);
    const std::vector<std::string> effects = sounds.effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "MS_Chime.mp3"), effects.end());

    touch(match, gemCentre(match));
    EXPECT_EQ(match->userInfo->m_nCoin, coins + 200) << "a second touch pays nothing";
    fastForward(match);
    tick(5 * 60);
    EXPECT_EQ(gem->getParent(), match) << "a taken gem outlives the flyer";
    EXPECT_EQ(match->stageNodesC[0], nullptr);
}

TEST_F(KZStageBonusTest, StrengthDecidesHowManyStonesFall)
{
    struct Case {
        float strength;
        int stones;
    } const cases[] = {{20, 6}, {30, 10}, {2, 0}};
    for (const Case& c : cases) {
        KZPlayLayer* match = quietMatch();
        ASSERT_NE(match, nullptr);
        quake(match, 0.3f, c.strength);
        EXPECT_EQ(busyStones(match), c.stones) << c.strength;
        EXPECT_GT(match->numberOfRunningActions(), 0u) << "it shakes at any strength";
        leaveMatch();
    }
}

TEST_F(KZStageBonusTest, TheLayerSettlesAndEveryStoneFallsAndIsParked)
{
    KZPlayLayer* match = quietMatch();
    ASSERT_NE(match, nullptr);
    quake(match, 0.3f, 20);
    bool shook = false;
    for (int frame = 0; frame < 20; ++frame) {
        tick();
        shook = shook || !match->getPosition().equals(gx::GXPoint(0, 0));
    }
    EXPECT_TRUE(shook);
    tick(2);
    EXPECT_TRUE(match->getPosition().equals(gx::GXPoint(0, 0))) << "back in place after D + 0.04 s";
    // Every stone starts within D / 10 + D, then falls in the world.
    tick(12);
    int falling = 0;
    for (int i = 0; i < 14; ++i) {
        if (match->stoneBodies[i]->IsEnabled()) {
            ++falling;
            EXPECT_TRUE(match->stoneSprites[i]->isVisible());
        }
    }
    EXPECT_EQ(falling, 6);
    // Three and a half seconds later every stone is disabled, hidden and idle, ready for the next
    // quake.
    tick(static_cast<int>(3.5f * 60));
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(match->stoneBodies[i]->IsEnabled()) << i;
        EXPECT_FALSE(match->stoneSprites[i]->isVisible()) << i;
        EXPECT_EQ(match->stoneSprites[i]->numberOfRunningActions(), 0u) << i;
    }
}

TEST_F(KZStageBonusTest, BusyStonesAreSkippedAndAnyLayerActionDropsTheQuake)
{
    KZPlayLayer* match = quietMatch();
    ASSERT_NE(match, nullptr);
    quake(match, 0.3f, 20);
    ASSERT_EQ(busyStones(match), 6);
    quake(match, 0.3f, 30);
    EXPECT_EQ(busyStones(match), 6) << "dropped: the first quake still runs on the layer";
    // Stopping the layer's actions leaves the stones' own actions running, so the next strength-20
    // quake skips the six still falling and starts six others.
    match->stopAllActions();
    quake(match, 0.3f, 20);
    EXPECT_EQ(busyStones(match), 12) << "six more, the falling ones not counted";
    match->stopAllActions();
    // A plain one-second delay on the layer is enough to drop a quake.
    match->runAction(gx::GXDelayTime::create(1.0f));
    quake(match, 0.3f, 30);
    EXPECT_EQ(busyStones(match), 12);
}

TEST_F(KZStageBonusTest, TheSkillsQuakeTheCourtThroughTheLayer)
{
    KZPlayLayer* match = quietMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->specialForces[0], nullptr);
    gx::GXAutoreleasePoolManager::sharedManager()->pushPool();
    // MakeBigEarthQuake with 3 sets 10 stones falling, as strength 30 does through quake.
    match->specialForces[0]->MakeBigEarthQuake(gx::GXInteger::create(3));
    gx::GXAutoreleasePoolManager::sharedManager()->popPool();
    EXPECT_EQ(busyStones(match), 10);
    match->stopAllActions();
    match->specialForces[0]->MakeQuakeEffect();
    EXPECT_TRUE(match->flashSprite->isVisible());
}

// The backdrop goes to black and back K times, ending at 250; the flash
// lights up meanwhile and is hidden after.
TEST_F(KZStageBonusTest, TheFlickerDarkensTheBackdropAndFlashes)
{
    KZPlayLayer* match = quietMatch();
    ASSERT_NE(match, nullptr);
    auto* backdrop = dynamic_cast<gx::GXSprite*>(match->stageNodesA[0]);
    ASSERT_NE(backdrop, nullptr);
    // With 2 flickers the backdrop is dark within 6 frames and back at 250 after 30 more, and the
    // flash is hidden 30 frames after that.
    match->MakeQuakeEffect(0.0f, 2);
    const gx::_gxBlendFunc blend = match->flashSprite->getBlendFunc();
    // Source alpha over one is additive blending, so the flash only brightens what lies under it.
    EXPECT_EQ(blend.src, static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(blend.dst, static_cast<GLenum>(GL_ONE));
    EXPECT_TRUE(match->flashSprite->isVisible());
    tick(6);
    EXPECT_LT(backdrop->getColor().r, 20);
    int brightest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        tick();
        brightest = std::max<int>(brightest, match->flashSprite->getOpacity());
    }
    EXPECT_EQ(backdrop->getColor().r, 250);
    EXPECT_GT(brightest, 100);
    tick(30);
    EXPECT_FALSE(match->flashSprite->isVisible());
}
