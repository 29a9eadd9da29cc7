/*
 * Exercises the pooled effect sprites of a match. customEffects holds one GXArray of sprites per
 * effect index, and ShowCustomEffect and ShowMonsterEffect take a sprite from that pool. Each test
 * reads the pool back through poolSprites to see what was shown. The cases cover pool growth and
 * reuse, where each index is placed, mirroring on a flip, which slide pools exist, the skill
 * effect's colour and scale, the tap prompt, and a match replaced by the next. Each test starts
 * its own match with the fixture's startMatch and moves time on with tick.
 */
#include <algorithm>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

using KZPlayLayerEffectsTest = MatchTest;

// Copies the pool for one effect index into a vector. A null pool gives an empty vector because
// the loop tests pool before count, and each entry is cast to GXSprite unchecked.
std::vector<gx::GXSprite*> poolSprites(KZPlayLayer* match, int index)
{
    std::vector<gx::GXSprite*> sprites;
    gx::GXArray* pool = match->customEffects[index];
    for (unsigned int i = 0; pool && i < pool->count(); ++i) {
        sprites.push_back(static_cast<gx::GXSprite*>(pool->objectAtIndex(i)));
    }
    return sprites;
}

// Counts sprites that are both visible and running an action, which the tests read as an effect in
// play; each bool adds 0 or 1.
int shown(const std::vector<gx::GXSprite*>& sprites)
{
    int count = 0;
    for (gx::GXSprite* sprite : sprites) {
        count += sprite->isVisible() && sprite->numberOfRunningActions() > 0;
    }
    return count;
}

TEST_F(KZPlayLayerEffectsTest, ABusyPoolGrowsForGoodAndEveryEffectHidesWhenDone)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Pool 3 starts with two sprites, so the third request made at once needs a new one.
    ASSERT_EQ(poolSprites(match, 3).size(), 2u);
    for (int i = 0; i < 3; ++i) {
        match->ShowCustomEffect(gx::GXPoint(200.0f + 100.0f * i, 300.0f), 3, false, nullptr);
    }
    const std::vector<gx::GXSprite*> sprites = poolSprites(match, 3);
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(shown(sprites), 3) << "three effects asked at once show three sprites";
    // 120 frames is long enough for all three effects to end, after which each sprite must be
    // hidden with no action left.
    tick(120);
    for (gx::GXSprite* sprite : sprites) {
        EXPECT_FALSE(sprite->isVisible());
        EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    }
    // With every sprite idle, a fourth request reuses one instead of adding a fourth, and the pool
    // keeps its grown size of three.
    match->ShowCustomEffect(gx::GXPoint(200.0f, 300.0f), 3, false, nullptr);
    EXPECT_EQ(poolSprites(match, 3).size(), 3u) << "an idle sprite is used again";
}

TEST_F(KZPlayLayerEffectsTest, EffectsStandOnTheGroundButTheAirBooms)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Indices 3 to 14 are each shown at (300, 400). x is kept, and y drops to the ground line at
    // 50 except for 8 and 9, which stay where asked.
    for (int index = 3; index < 15; ++index) {
        SCOPED_TRACE(index);
        match->ShowCustomEffect(gx::GXPoint(300.0f, 400.0f), index, false, nullptr);
        gx::GXSprite* sprite = nullptr;
        // The last visible sprite in this index's pool is the one just shown, since each index
        // draws from its own pool.
        for (gx::GXSprite* candidate : poolSprites(match, index)) {
            if (candidate->isVisible()) {
                sprite = candidate;
            }
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getPositionX(), 300.0f);
        EXPECT_EQ(sprite->getPositionY(), index == 8 || index == 9 ? 400.0f : 50.0f);
    }
}

TEST_F(KZPlayLayerEffectsTest, AFlipMirrorsAnEffectButNotTheLightBoom)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    const struct {
        int index;
        float scaleX;
    } cases[] = {{8, -2.0f}, {9, 3.0f}, {12, -3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        match->ShowCustomEffect(gx::GXPoint(480.0f, 300.0f), c.index, true, nullptr);
        EXPECT_FLOAT_EQ(poolSprites(match, c.index)[0]->getScaleX(), c.scaleX);
    }
}

TEST_F(KZPlayLayerEffectsTest, OnlyTheSlideEffectsOfThePresentFightersHavePools)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // Kinds 0 to 2 are slide effects. A pool exists only when one of the two fighters' slideEffect
    // names that kind, and asking for a kind without one logs the nil message instead of showing
    // anything.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const bool present = match->monsters[0]->slideEffect == kind || match->monsters[1]->slideEffect == kind;
        EXPECT_EQ(match->customEffects[kind] != nullptr, present);
        gx::test::GXLogCapture log;
        match->ShowCustomEffect(gx::GXPoint(100, 100), kind, false, nullptr);
        EXPECT_EQ(log.contains("Custom Effect is nil"), !present);
    }
    gx::test::GXLogCapture log;
    // Index 15 through ShowMonsterEffect and -1 through ShowCustomEffect each log the nil message
    // once, giving the count of 2.
    match->ShowMonsterEffect(match->monsters[0], 15);
    match->ShowCustomEffect(gx::GXPoint(100, 100), -1, false, nullptr);
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "Custom Effect is nil"), 2)
        << "an index outside the table is refused, not read";
}

TEST_F(KZPlayLayerEffectsTest, TheSkillEffectTakesTheColourOfItsFightersCharacter)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    match->ShowCustomEffect(gx::GXPoint(480.0f, 300.0f), 12, false, nullptr);
    gx::GXSprite* sprite = poolSprites(match, 12)[0];
    // For the default match's fighters, the unflipped skill effect keeps full red and green and a
    // scale of 3.
    EXPECT_EQ(sprite->getColor().r, 255);
    EXPECT_EQ(sprite->getColor().g, 255);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 3.0f);
}

TEST_F(KZPlayLayerEffectsTest, TheTapPromptShowsThenHidesWhenAskedTwice)
{
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    // The first PushAction(true) shows both tap prompt sprites at once; the second hides them
    // within 10 frames.
    match->PushAction(true);
    EXPECT_TRUE(match->fastTouchSprites[0]->isVisible());
    EXPECT_TRUE(match->fastTouchSprites[1]->isVisible());
    match->PushAction(true);
    tick(10);
    EXPECT_FALSE(match->fastTouchSprites[0]->isVisible()) << "a second ask withdraws the prompt";
    EXPECT_FALSE(match->fastTouchSprites[1]->isVisible());
}

// The next match is made while the last one still runs (a rematch, the
// guide's change of course): it takes the shared effect node, and the last
// match may still ask for a walking dust on a sprite that has left the
// tree. Each match is freed with its scene, and the next one's effects
// still show and end.
TEST_F(KZPlayLayerEffectsTest, AMatchReplacedByTheNextIsFreedAndTheNextStillShowsItsEffects)
{
    KZPlayLayer* last = startMatch();
    ASSERT_NE(last, nullptr);
    // The test's own retain keeps last alive past its scene, so its retainCount can be read after
    // the swap. A count of 1 means the match holds no reference to itself beyond the test's.
    last->retain();
    tick(30);
    // Making the scene makes the next match, which becomes g_currentPlayLayer while last still
    // runs.
    gx::GXScene* scene = KZPlayLayer::scene();
    ASSERT_NE(scene, nullptr);
    KZPlayLayer* next = g_currentPlayLayer;
    next->retain();
    // last asks for dust after next has already taken the shared effect node.
    last->ShowMonsterEffect(last->monsters[1], 5);
    m_pDirector->replaceScene(scene);
    tick(2);
    EXPECT_EQ(last->retainCount(), 1u) << "the last match outlives its scene";
    last->release();

    next->ShowMonsterEffect(next->monsters[1], 5);
    gx::GXSprite* dust = nullptr;
    for (gx::GXSprite* sprite : poolSprites(next, 5)) {
        if (sprite->isVisible() && sprite->numberOfRunningActions() > 0) {
            dust = sprite;
        }
    }
    ASSERT_NE(dust, nullptr);
    // isRunning means the dust sits in the running node tree, so its action is scheduled.
    EXPECT_TRUE(dust->isRunning()) << "the dust hangs off the drawn tree, its action held";
    tick(120);
    EXPECT_FALSE(dust->isVisible()) << "the dust never ended";
    next->ShowMonsterEffect(next->monsters[1], 5);
    m_pDirector->replaceScene(gx::GXScene::create());
    tick(2);
    EXPECT_EQ(next->retainCount(), 1u) << "the next match outlives its scene";
    next->release();
}

}  // namespace
