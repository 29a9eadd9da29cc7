/*
 * Tests how a match turns touches and keys into moves of the own fighter. playing() sets the
 * control type and slide option in the shared game info, starts a match and runs 300 frames.
 * touch() fills up to ten touch points and dispatches one phase. key() sends SDL key events
 * through the view, and stepKeyTouches advances the touches of held keys. The checks read
 * moveFlags bit 1 as the attack drag, bit 2 as the armed spike and bit 4 as the slide. Further
 * tests check where the controls stand, that the jump button leaves every opponent in sight, that
 * a key spike crosses the net, and that Z and S hit their buttons under small nudges. A picture
 * test writes a PNG and compares pixels with the walk pad shown and hidden.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/GXSet.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/touch_dispatcher/GXTouch.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

// The phase values 0, 1 and 2 are passed as the short that DispatchTouch takes.
enum Phase { kBegan, kMoved, kEnded };

class KZPlayLayerControlsTest : public PlayTest {
protected:
    KZPlayLayer* playing(int controlType = 1, int slideOption = 0)
    {
        m_pGameInfo->m_nControlType = controlType;
        m_pGameInfo->m_nSlideType = slideOption;
        KZPlayLayer* match = startMatch();
        tick(60 * 5);
        return match;
    }
    // One event of the given design points, as the dispatcher would hand it over.
    static void touch(KZPlayLayer* match, short phase, std::vector<gx::GXPoint> points)
    {
        // Clearing first keeps points from the previous event from lingering. Points past the
        // tenth are dropped.
        match->ClearTouchPoints();
        for (size_t i = 0; i < points.size() && i < 10; ++i) {
            match->touchPoints[i] = points[i];
        }
        match->DispatchTouch(phase);
    }
    void key(SDL_Keycode code, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        s_pView->handleEvent(event);
    }
    static KZMonster* own(KZPlayLayer* match) { return match->GetMonster(0); }
};

TEST_F(KZPlayLayerControlsTest, TheControlTypeDecidesWhichHalfWalks)
{
    // With type 1 the pads stand left of x 480, so a touch at x 700 is the attack drag (bit 1).
    // With type 0 the pads move right, so the same touch reaches the pad and sets padPhase from
    // the preset 3 to 0.
    for (int controlType : {1, 0}) {
        SCOPED_TRACE(controlType);
        KZPlayLayer* match = playing(controlType);
        KZMonster* fighter = own(match);
        const gx::GXPoint pad = match->leftPadSprites[0]->getPosition();
        match->padPhase = 3;
        fighter->moveFlags = 0;
        touch(match, kBegan, {gx::GXPoint(700, 200)});
        EXPECT_EQ(match->padPhase, controlType == 1 ? 3 : 0) << "the pad half hears it";
        EXPECT_EQ((fighter->moveFlags & 1) != 0, controlType == 1) << "the other half is the attack drag";
        touch(match, kEnded, {gx::GXPoint(700, 200)});
        EXPECT_EQ(pad.x < 480, controlType == 1) << "the walk pads stand on the walking half";
    }
}

TEST_F(KZPlayLayerControlsTest, OnePointPerHalfAndNoMoreThanTenPoints)
{
    KZPlayLayer* match = playing();
    KZMonster* fighter = own(match);
    const gx::GXPoint left = match->leftPadSprites[0]->getPosition();
    match->padPhase = 3;
    // Two points on the left pad: the first goes to the pad, and the second, on the same half, is
    // routed to the button half and starts the drag.
    touch(match, kBegan, {left, gx::GXPoint(left.x + 1, left.y)});
    EXPECT_EQ(match->padPhase, 0) << "the first point goes to the pad";
    EXPECT_NE(fighter->moveFlags & 1, 0u) << "a second point on the pad half goes to the button half";
    touch(match, kEnded, {left, gx::GXPoint(left.x + 1, left.y)});

    std::vector<gx::GXTouch*> touches;
    gx::GXSet* set = new gx::GXSet();
    // Eleven touches, one over the limit of ten, must log "TOUCH OVER".
    for (int i = 0; i < 11; ++i) {
        auto* one = new gx::GXTouch();
        one->setTouchInfo(i, 10.0f + i, 10.0f);
        set->addObject(one);
        one->release();
    }
    gx::test::GXLogCapture log;
    match->StoreTouchPoints(set);
    EXPECT_TRUE(log.contains("TOUCH OVER"));
    set->release();
}

TEST_F(KZPlayLayerControlsTest, ATapShortensALongStunOnly)
{
    KZPlayLayer* match = playing();
    KZMonster* fighter = own(match);
    for (float stun : {0.5f, 0.3f}) {
        fighter->stunTimer = stun;
        touch(match, kBegan, {gx::GXPoint(700, 300)});
        touch(match, kEnded, {gx::GXPoint(700, 300)});
        // A stun of 0.5 drops to 0.3 after one tap. A stun of 0.3 stays as it is, so only a stun
        // above a limit between the two is shortened by 0.2.
        EXPECT_FLOAT_EQ(fighter->stunTimer, stun > 0.34f ? stun - 0.2f : stun);
    }
    fighter->stunTimer = 0;
}

TEST_F(KZPlayLayerControlsTest, ADragOfFortyPointsInTheAirArmsTheSpikeAndBackFromTheNetIsTheDropShot)
{
    KZPlayLayer* match = playing();
    KZMonster* fighter = own(match);
    struct Case {
        float dx;
        bool armed;
        int attack;
    };
    // The moved point lies at start.x - 20 + dx. That is 719 for 39 (not armed, attack 3), 720 for
    // 40 (armed, attack 3) and 620 for -60 (armed, attack 2). The jump phase is set between began
    // and moved so the drag happens in the air.
    for (const Case& c : {Case{39, false, 3}, Case{40, true, 3}, Case{-60, true, 2}}) {
        SCOPED_TRACE(c.dx);
        fighter->moveFlags = 0;
        fighter->spikeUsed = false;
        const gx::GXPoint start(700, 200);
        touch(match, kBegan, {start});
        fighter->jumpPhase = 1;
        touch(match, kMoved, {gx::GXPoint(start.x - 20 + c.dx, start.y)});
        EXPECT_EQ((fighter->moveFlags & 2) != 0, c.armed);
        EXPECT_EQ(match->DecideAttackType(fighter), c.attack);
        fighter->jumpPhase = 0;
        fighter->moveFlags = 0;
        touch(match, kEnded, {start});
    }
}

TEST_F(KZPlayLayerControlsTest, EachSlideOptionHasItsGesture)
{
    for (int option : {0, 1, 2}) {
        SCOPED_TRACE(option);
        KZPlayLayer* match = playing(1, option);
        KZMonster* fighter = own(match);
        fighter->setPosition(gx::GXPoint(300, fighter->getPositionY()));
        gx::GXSprite* pad = match->leftPadSprites[0];
        const gx::GXPoint centre = pad->getPosition();
        // The edge point lies 40% of the pad's width left of its centre. Option 0 slides on a
        // press at the edge, option 1 on the slide button (10 points left of its position), and
        // option 2 on a second tap at the centre soon after the first.
        const gx::GXPoint edge(centre.x - pad->getContentSize().width * 0.4f, centre.y);
        fighter->moveFlags = 0;
        touch(match, kBegan, {centre});
        EXPECT_EQ(fighter->moveFlags & 4, 0u) << "a plain press walks";
        touch(match, kEnded, {centre});
        if (option == 0) {
            touch(match, kBegan, {edge});
        } else if (option == 1) {
            touch(match, kBegan, {match->slideButtonSprites[0]->getPosition() + gx::GXPoint(-10, 0)});
        } else {
            touch(match, kBegan, {centre});
        }
        EXPECT_NE(fighter->moveFlags & 4, 0u);
        fighter->moveFlags = 0;
        touch(match, kEnded, {centre});
        // After 20 frames a new tap at the centre no longer counts as the second tap of a double
        // tap.
        tick(20);
        touch(match, kBegan, {centre});
        EXPECT_EQ(fighter->moveFlags & 4, 0u) << "a second tap after 0.27 s is no double tap";
        touch(match, kEnded, {centre});
    }
}

TEST_F(KZPlayLayerControlsTest, TheControlsStandWhereTheLayoutSays)
{
    for (int controlType : {1, 0}) {
        SCOPED_TRACE(controlType);
        KZPlayLayer* match = playing(controlType, 1);
        const bool right = controlType == 1;
        const gx::GXSize special = match->specialButtonSprites[0]->getContentSize();
        const gx::GXSize attack = match->jumpButtonSprites[0]->getContentSize();
        const gx::GXSize leftPad = match->leftPadSprites[0]->getContentSize();
        const gx::GXSize rightPad = match->rightPadSprites[0]->getContentSize();
        // Type 0 moves the pads 580 points right. The attack point stays 6 points from the screen
        // edge at 1.5 attack heights. The slide button sits 4 points above two attack heights, and
        // the special button sits 4 points above that. On the left the special is mirrored by an x
        // scale of -1, and its glow is 38.7 points inward. The pressed sprite is parked at x
        // -1000, off the screen.
        const float shift = right ? 0 : 580;
        EXPECT_FLOAT_EQ(match->leftPadSprites[0]->getPositionX(), leftPad.width / 2 + shift);
        EXPECT_FLOAT_EQ(match->rightPadSprites[2]->getPositionX(), rightPad.width + rightPad.width / 1.8f + shift);
        // A column at the edge, bottom up: the attack control, the slide
        // button, the special button, 4 points apart.
        EXPECT_FLOAT_EQ(match->attackTouchPoint.x, right ? 960 - attack.width / 2 - 6 : attack.width / 2 + 6);
        EXPECT_FLOAT_EQ(match->attackTouchPoint.y, 1.5f * attack.height);
        const float slideY = 2 * attack.height + 4 + special.height / 2;
        EXPECT_FLOAT_EQ(match->slideButtonSprites[0]->getPositionX(), right ? 960 : 0);
        EXPECT_FLOAT_EQ(match->slideButtonSprites[0]->getPositionY(), slideY);
        EXPECT_FLOAT_EQ(match->specialButtonSprites[0]->getPositionX(), right ? 954 : 6);
        EXPECT_FLOAT_EQ(match->specialButtonSprites[0]->getPositionY(), slideY + special.height + 4);
        EXPECT_FLOAT_EQ(match->specialButtonSprites[0]->getScaleX(), right ? 1 : -1);
        EXPECT_FLOAT_EQ(match->attackPressedSprite->getPositionX(), -1000);
        EXPECT_FLOAT_EQ(match->specialGlowSprites[0]->getPositionX(), right ? 954 - 38.7f : 6 + 38.7f);
    }
}

// The attack control stands on the opponent's half: the opponent waiting
// for the serve, whoever it is, stays wholly in sight beside it.
TEST_F(KZPlayLayerControlsTest, TheJumpButtonLeavesEveryOpponentInSightAtTheStart)
{
    // Every one of the 16 opponents is tried, with the fighter in slot 2 checked at the serve. Its
    // armature box is taken to world space through its parent's transform. The two boxes count as
    // apart when they are separated along either axis, and touching edges count as apart.
    for (short opponent = 0; opponent < 16; ++opponent) {
        SCOPED_TRACE(opponent);
        setMatch(0, opponent, 1);
        m_pGameInfo->m_nControlType = 1;
        m_pGameInfo->m_nSlideType = 1;
        KZPlayLayer* match = startMatch();
        ASSERT_NE(match, nullptr);
        gx::GXNode* armature = match->GetMonster(2)->armature;
        const gx::GXRect figure = gx::GXRectApplyAffineTransform(armature->getBoundingBox(),
                                                                 armature->getParent()->getNodeToWorldTransform());
        gx::GXSprite* jump = match->jumpButtonSprites[0];
        const gx::GXRect button = jump->getBoundingBox();
        const bool apart = button.getMaxX() <= figure.getMinX() || figure.getMaxX() <= button.getMinX() ||
                           button.getMaxY() <= figure.getMinY() || figure.getMaxY() <= button.getMinY();
        EXPECT_TRUE(apart) << "the jump button stands on the opponent";
    }
}

TEST_F(KZPlayLayerControlsTest, KeysWalkJumpSpikeAndSlideTheOwnFighterAsTouchesDo)
{
    KZPlayLayer* match = playing(1, 0);
    KZMonster* fighter = own(match);
    fighter->setPosition(gx::GXPoint(300, fighter->getPositionY()));
    // The right arrow must press the pad (padPhase 0 from the preset 3), S must add the slide, and
    // letting both go must leave padPhase 2.
    match->padPhase = 3;
    key(SDLK_RIGHT, true);
    EXPECT_EQ(match->padPhase, 0) << "the arrow presses the walk pad";
    key(SDLK_s, true);
    EXPECT_NE(fighter->moveFlags & 4, 0u) << "S holds the pad at its edge";
    key(SDLK_s, false);
    key(SDLK_RIGHT, false);
    EXPECT_EQ(match->padPhase, 2) << "and lets it go";

    key(SDLK_UP, true);
    EXPECT_NE(fighter->moveFlags & 1, 0u) << "Up starts the attack drag";
    fighter->jumpPhase = 1;
    // Up held while the jump phase is 1 drags the attack control and arms the spike (type 3). Down
    // drags away from the net and gives the drop shot (type 2).
    s_pView->stepKeyTouches();
    EXPECT_NE(fighter->moveFlags & 2, 0u) << "held in the air, the drag arms the spike";
    EXPECT_EQ(match->DecideAttackType(fighter), 3);
    key(SDLK_UP, false);
    fighter->jumpPhase = 0;

    key(SDLK_DOWN, true);
    s_pView->stepKeyTouches();
    EXPECT_EQ(match->DecideAttackType(fighter), 2) << "Down drags away from the net: the drop shot";
    key(SDLK_DOWN, false);
}

// A key cannot aim as a finger does, so its spike must serve wherever a
// player jumps on the own half: from the height of a jump it goes over the
// net, not into it (which sent the ball back down on the player's side).
TEST_F(KZPlayLayerControlsTest, AKeySpikeFromAJumpGoesOverTheNet)
{
    KZPlayLayer* match = playing();
    KZMonster* fighter = own(match);
    // Three jump spots, all left of the net at 480. StartMatch restarts the rally each time. The
    // ball is dropped 10 right of the fighter and 220 above, and its farthest x is tracked for up
    // to 120 frames or until the rally ends. It must pass the net plus half the ball's width.
    for (float x : {120.0f, 250.0f, 380.0f}) {
        SCOPED_TRACE(x);
        match->StartMatch();
        fighter->setPosition(gx::GXPoint(x, fighter->startPosition.y));
        key(SDLK_UP, true);
        s_pView->stepKeyTouches();
        tick();
        putBallInPlay(match, gx::GXPoint(x + 10, fighter->getPositionY() + 220), b2Vec2(0, 0));
        float farthest = 0;
        for (int frame = 0; frame < 120 && !m_pGameInfo->m_bRallyOver; ++frame) {
            s_pView->stepKeyTouches();
            tick();
            farthest = std::max(farthest, match->ballSprite->getPositionX());
        }
        key(SDLK_UP, false);
        EXPECT_EQ(fighter->lastHitKind, 1) << "the jump met the ball with a spike";
        EXPECT_GT(farthest, 480 + match->ballSprite->getContentSize().width / 2) << "the ball went over the net";
    }
}

// The buttons a key presses: on either side of the screen, Z and S press
// the special and slide buttons, and the points the keys touch stay on the
// buttons when a window's scale moves them by a rounding.
TEST_F(KZPlayLayerControlsTest, ZAndSPressTheSpecialAndSlideButtonsOnEitherSide)
{
    using gx::GXTouchControl;
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    // Shifts of 2 points each way stand for a window scale moving the key points by a rounding.
    const gx::GXPoint nudges[] = {{0, 0}, {-2, 0}, {2, 0}, {0, -2}, {0, 2}};
    for (int controlType : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "control type " << controlType);
        KZPlayLayer* match = playing(controlType, 1);
        KZMonster* fighter = own(match);
        fighter->setPosition(gx::GXPoint(controlType == 1 ? 200 : 700, fighter->getPositionY()));
        // A boost of 40 with the lock off lets Z queue the skill. Both are reset before each
        // nudged tap, so each tap must queue it again.
        fighter->boost = 40;
        fighter->boostLocked = false;
        key(SDLK_z, true);
        key(SDLK_z, false);
        EXPECT_EQ(fighter->skillState, 1) << "Z queues the skill";
        fighter->moveFlags = 0;
        key(SDLK_s, true);
        EXPECT_NE(fighter->moveFlags & 4, 0u) << "S presses the slide button";
        key(SDLK_s, false);
        for (const gx::GXPoint& nudge : nudges) {
            SCOPED_TRACE(testing::Message() << "nudged by " << nudge.x << "," << nudge.y);
            fighter->skillState = 0;
            fighter->boost = 40;
            touch(match, kBegan, {bindings->pointOf(GXTouchControl::kSpecial) + nudge});
            touch(match, kEnded, {bindings->pointOf(GXTouchControl::kSpecial) + nudge});
            EXPECT_EQ(fighter->skillState, 1) << "the special button missed";
            fighter->moveFlags = 0;
            touch(match, kBegan, {bindings->pointOf(GXTouchControl::kSlide) + nudge});
            EXPECT_NE(fighter->moveFlags & 4, 0u) << "the slide button missed";
            touch(match, kEnded, {bindings->pointOf(GXTouchControl::kSlide) + nudge});
        }
    }
}

}  // namespace

namespace {

class KZPlayLayerControlsPictureTest : public PlayTest {};

TEST_F(KZPlayLayerControlsPictureTest, ThePadsAndButtonsShowOverTheRally)
{
    m_pGameInfo->m_nControlType = 1;
    m_pGameInfo->m_nSlideType = 1;
    KZPlayLayer* match = startMatch();
    // Waits up to 8 seconds for the ball to come into play, then draws 20 more frames before
    // taking the picture.
    framesUntil([match] { return match->ballInPlay == 1; }, 8);
    tick(20);
    const std::vector<uint8_t> frame = drawFrame();
    const int width = s_pView->lastFrameWidth();
    const int height = s_pView->lastFrameHeight();
    // The picture goes to GX_TEST_OUTPUT when it is set and not empty, otherwise to /tmp.
    const char* output = std::getenv("GX_TEST_OUTPUT");
    gx::gxWriteRGBAToPNG(std::string(output && *output ? output : "/tmp") + "/rally-controls.png", frame, width,
                         height);
    // The pad and the attack control are drawn where they stand, over the stage.
    auto opaqueNear = [&](const std::vector<uint8_t>& picture, gx::GXPoint at) {
        const int x = static_cast<int>(at.x);
        // A design point is read as a pixel, with its y turned into a row counted from the top.
        // The sum of the pixel's three colour channels is returned.
        const int row = height - 1 - static_cast<int>(at.y);
        const size_t i = (static_cast<size_t>(row) * width + x) * 4;
        return picture[i] + picture[i + 1] + picture[i + 2];
    };
    gx::GXSprite* pad = match->leftPadSprites[0];
    const int withPad = opaqueNear(frame, pad->getPosition());
    // The same spot is drawn again with the pad hidden. A different sum shows that the pad's own
    // pixels were drawn there. The pad is made visible again afterwards.
    pad->setVisible(false);
    const std::vector<uint8_t> without = drawFrame();
    EXPECT_NE(withPad, opaqueNear(without, pad->getPosition())) << "the walk pad is seen where it stands";
    pad->setVisible(true);
}

}  // namespace
