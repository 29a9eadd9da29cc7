/*
 * Checks that skill pieces are really drawn: each case starts a match, drives the fighter into its
 * shot or special, ticks to a chosen moment and asks pixelsOf how many sampled pixels around the
 * piece change when it is hidden. onScreen supplies the sample point, the middle of the piece's
 * bounding box in world coordinates. Each run also writes the whole picture as a PNG under
 * GX_TEST_OUTPUT, or /tmp when that is unset or empty.
 */
#include <functional>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/DevilMan.h"
#include "game/fighters/SnowArrow.h"
#include "game/fighters/SnowMan.h"
#include "game/skills/LightBall.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillPicture.h"

namespace {

// Each character's shot and special drawn in a match at a moment a player
// would recognise, the piece that shows it making a visible difference.
using SkillPicturesTest = SkillTest;

// The middle of what the node draws, on the screen.
gx::GXPoint onScreen(gx::GXNode* node)
{
    // The box is treated as being in the parent's space, which is why the middle goes through the
    // parent's convertToWorldSpace; a node without a parent is taken as already in world space.
    const gx::GXRect box = node->getBoundingBox();
    const gx::GXPoint middle(box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f);
    return node->getParent() ? node->getParent()->convertToWorldSpace(middle) : middle;
}

TEST_F(SkillPicturesTest, EveryShotIsSeenInFlight)
{
    const struct {
        short character;
        const char* file;
    } cases[] = {{3, "skills-b-water-shot.png"}, {7, "skills-b-light-shot.png"},  {8, "skills-b-dark-shot.png"},
                 {10, "skills-b-fire-shot.png"}, {12, "skills-b-stone-shot.png"}, {15, "skills-b-bone-shot.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        standStill(own);
        // Setting skillState to 1 is how these tests throw the shot.
        own->skillState = 1;
        gx::GXSprite* shot = match->specialForces[0]->skillObjects[0];
        // Waits until the shot is more than 150 ahead of its caster and fully opaque, so it is
        // drawn in flight rather than at release; after 2 s it is drawn wherever it is.
        tickUntil([&] { return shot->getPositionX() > own->getPositionX() + 150.0f && shot->getOpacity() == 255; },
                  2.0f);
        // pixelsOf samples a 21 by 21 grid at 2-pixel steps, 441 points, and counts those whose
        // colour difference exceeds 30; more than 20 must change.
        EXPECT_GT(pixelsOf(m_pDirector, shot, onScreen(shot), c.file), 20);
    }
}

TEST_F(SkillPicturesTest, TheThunderRunnerRaisesItsStrikes)
{
    KZPlayLayer* match = playAgainstComputer(13, 2);
    ASSERT_NE(match, nullptr);
    standStill(match->monsters[0]);
    match->monsters[0]->skillState = 1;
    SpecialForce* force = match->specialForces[0];
    // Waits for the second effect sprite to show, then three more frames before drawing.
    tickUntil([&] { return force->effectSprites[1]->isVisible(); }, 2.0f);
    tick(3);
    gx::GXSprite* strike = force->effectSprites[1];
    // The strike is sampled at its own x but at a fixed height of 80.
    EXPECT_GT(pixelsOf(m_pDirector, strike, gx::GXPoint(strike->getPositionX(), 80.0f), "skills-b-thunder-strikes.png"),
              20);
}

TEST_F(SkillPicturesTest, EverySpecialIsSeenAtItsHeight)
{
    const struct {
        short character;
        float at;
        const char* file;
        // Each piece is looked up only after the special has run to its moment, once the match
        // exists.
        std::function<gx::GXNode*(KZPlayLayer*)> piece;
    } cases[] = {
        {7, 1.4f, "skills-b-light-ball-on-beam.png", [](KZPlayLayer* m) { return m->specialForces[0]->auxNode2; }},
        {10, 1.78f, "skills-b-fire-dive.png", [](KZPlayLayer* m) { return m->specialForces[0]->skillSprites[3]; }},
        {3, 2.0f, "skills-b-snowman-by-ice-spike.png",
         [](KZPlayLayer* m) { return static_cast<gx::GXNode*>(m->monsters[1]->snowman); }},
        {12, 2.1f, "skills-b-statue.png", [](KZPlayLayer* m) { return m->specialForces[0]->extraSprites[0]; }},
        {8, 5.25f, "skills-b-devil-striking.png", [](KZPlayLayer* m) { return m->specialForces[0]->auxNode1; }},
        {15, 1.3f, "skills-b-bone-strike.png", [](KZPlayLayer* m) { return m->specialForces[0]->effectSprites[0]; }},
        {13, 1.86f, "skills-b-thunder-arrow-burst.png",
         [](KZPlayLayer* m) { return static_cast<gx::GXNode*>(m->specialForces[0]->ArrowChar13()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        KZPlayLayer* match = playAgainstComputer(c.character, 2);
        ASSERT_NE(match, nullptr);
        KZMonster* own = match->monsters[0];
        KZMonster* opponent = match->monsters[1];
        standStill(own);
        standStill(opponent);
        // The seed is fixed at 0 before specialState 2 starts the special.
        own->specialAttackSeed = 0;
        own->specialState = 2;
        // since() counts only frames ticked by tickUntil, so the mark is taken from m_frames right
        // before the wait.
        const int started = m_frames;
        tickUntil(
            [&] {
                // The opponent is pinned at x 620 on every frame of the wait.
                opponent->setPositionX(620.0f);
                // The wait ends on time, after about c.at × 60 frames (84 for 1.4 s); the extra
                // second of limit is only a margin.
                return since(started) >= c.at;
            },
            c.at + 1.0f);
        gx::GXNode* piece = c.piece(match);
        ASSERT_NE(piece, nullptr);
        // A hidden piece would change no pixels, so visibility is checked first.
        EXPECT_TRUE(piece->isVisible());
        EXPECT_GT(pixelsOf(m_pDirector, piece, onScreen(piece), c.file), 20);
    }
}

}  // namespace
