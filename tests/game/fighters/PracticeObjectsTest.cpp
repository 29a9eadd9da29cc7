/*
 * Tests for three practice objects on the FighterTest fixture. They cover the DefenceShooter
 * cannon's movement, firing and appearance sounds, and how its parts show and hide. They also
 * cover how the JippyGo carrier's beam fades with its stretch and when the carrier first blinks.
 * For the AttackDummy target they check how it follows its carrier and how it tilts. carrierAt
 * adds the carrier at z-order 7, and the target tests add the target below it at 6.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite_nodes/GXSprite.h"
#include "game/fighters/AttackDummy.h"
#include "game/fighters/DefenceShooter.h"
#include "game/fighters/JippyGo.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXAudioRecorder.h"

namespace {

// Number of times a sound file appears in the recorded effects.
int countOf(const std::vector<std::string>& effects, const std::string& file)
{
    int n = 0;
    for (const std::string& effect : effects) {
        n += effect == file ? 1 : 0;
    }
    return n;
}

class PracticeObjectsTest : public FighterTest {
protected:
    JippyGo* carrierAt(gx::GXPoint at)
    {
        JippyGo* carrier = JippyGo::create();
        if (carrier) {
            carrier->setPosition(at);
            scene()->addChild(carrier, 7);
        }
        return carrier;
    }
};

}  // namespace

// A rolling cannon rattles once for every 30 points across or 47 up or down,
// and not at all once it has fired.
TEST_F(PracticeObjectsTest, TheCannonRattlesAsItRollsButNotAfterFiring)
{
    DefenceShooter* shooter = DefenceShooter::create();
    ASSERT_NE(shooter, nullptr);
    scene()->addChild(shooter);
    shooter->setPosition(100, 100);
    // The last sound position and the movement-sound flag are set by hand, so distances are
    // measured from (100, 100).
    shooter->m_oLastSoundPos = gx::GXPoint(100, 100);
    shooter->m_bMoveSound = true;
    gx::test::GXAudioRecorder sounds;
    struct Step {
        gx::GXPoint to;
        int rattles;
    } const steps[] = {{{129, 146}, 0}, {{131, 146}, 1}, {{160, 146}, 1}, {{162, 146}, 2}, {{162, 194}, 3}};
    for (const Step& s : steps) {
        shooter->setPosition(s.to);
        tick();
        EXPECT_EQ(countOf(sounds.effects(), "CF_AFMove.mp3"), s.rattles) << s.to.x << "," << s.to.y;
    }
    // Firing plays one fire and one reload sound. A later move of about 300 points in both
    // directions makes no rattle.
    shooter->ShootBall();
    EXPECT_EQ(countOf(sounds.effects(), "CF_AFFire.mp3"), 1);
    EXPECT_EQ(countOf(sounds.effects(), "CF_AFReload.mp3"), 1);
    shooter->setPosition(400, 400);
    tick();
    EXPECT_EQ(countOf(sounds.effects(), "CF_AFMove.mp3"), 3);
}

TEST_F(PracticeObjectsTest, TheCannonShowsAndHidesItsFourParts)
{
    DefenceShooter* shooter = DefenceShooter::create();
    ASSERT_NE(shooter, nullptr);
    scene()->addChild(shooter);
    gx::GXSprite* parts[4] = {shooter->m_pWheelSprite, shooter->m_pCoverSprite, shooter->m_pCannonSprite,
                              shooter->m_pBarrelSprite};
    gx::test::GXAudioRecorder sounds;
    shooter->ShowMe();
    EXPECT_TRUE(shooter->m_bShown);
    tick(20);
    for (gx::GXSprite* part : parts) {
        EXPECT_EQ(part->getOpacity(), 255);
    }
    EXPECT_EQ(countOf(sounds.effects(), "CF_AFAppear.mp3"), 1) << "0.2 s after showing";
    // Hiding is immediate: the four parts and the frame sprite are at opacity 0 without waiting a
    // frame.
    shooter->HideMe();
    EXPECT_FALSE(shooter->m_bShown);
    for (gx::GXSprite* part : parts) {
        EXPECT_EQ(part->getOpacity(), 0);
    }
    EXPECT_EQ(shooter->m_pFrameSprite->getOpacity(), 0);

    shooter->ShowMe();
    // Stopping the actions before 0.2 s also drops the pending appear sound, so it is part of the
    // show's actions.
    shooter->stopAllActions();
    tick(20);
    EXPECT_EQ(countOf(sounds.effects(), "CF_AFAppear.mp3"), 1) << "stopped before its sound";
}

// The beam fades as the target hangs further off, and follows the body's
// fade while the carrier comes or goes.
TEST_F(PracticeObjectsTest, TheBeamFadesWithItsStretch)
{
    JippyGo* carrier = carrierAt(gx::GXPoint(400, 500));
    ASSERT_NE(carrier, nullptr);
    gx::GXNode* end = gx::GXNode::create();
    scene()->addChild(end);
    carrier->m_pBeamTarget = end;
    // Stretch is measured from the beam dot's world position in beam-sprite heights, and the
    // beam's Y scale must equal it.
    const gx::GXPoint start = carrier->m_pBeamDot->convertToWorldSpaceAR(gx::GXPoint(0, 0));
    const float length = carrier->m_pBeamSprite->getContentSize().height;
    struct Case {
        float stretch;
        int opacity;
    } const cases[] = {{0.5f, 255}, {1.0f, 255}, {2.0f, 170}, {3.5f, 42}, {4.0f, 0}, {6.0f, 0}};
    for (const Case& c : cases) {
        end->setPosition(start.x, start.y - c.stretch * length);
        tick();
        EXPECT_NEAR(carrier->m_pBeamSprite->getOpacity(), c.opacity, 1) << c.stretch;
        EXPECT_NEAR(carrier->m_pBeamSprite->getScaleY(), c.stretch, 0.01f) << c.stretch;
    }
    // With the body at opacity 200 and a stretch of 1, the face takes the body's 200 and the beam
    // falls to 40.
    carrier->m_pBodySprite->setOpacity(200);
    end->setPosition(start.x, start.y - length);
    tick();
    EXPECT_EQ(carrier->m_pFaceSprite->getOpacity(), 200);
    EXPECT_EQ(carrier->m_pBeamSprite->getOpacity(), 40);
}

TEST_F(PracticeObjectsTest, TheCarrierBlinksFirstAfterThreeSeconds)
{
    JippyGo* carrier = carrierAt(gx::GXPoint(400, 500));
    ASSERT_NE(carrier, nullptr);
    // No blink action has started at frame 178, and one runs by frame 181, about three seconds in.
    // The idle timer is then re-armed to between 1.9 and 4.0 s.
    tick(178);
    EXPECT_EQ(carrier->m_pFaceSprite->numberOfRunningActions(), 0u);
    tick(3);
    EXPECT_EQ(carrier->m_pFaceSprite->numberOfRunningActions(), 1u);
    EXPECT_GE(carrier->m_fIdleTimer, 1.9f);
    EXPECT_LE(carrier->m_fIdleTimer, 4.0f);
}

// Far off on both axes the target catches up in 0.2 s, near on one of them
// in 0.4 s; a hidden carrier leaves it where it is.
TEST_F(PracticeObjectsTest, TheTargetFollowsItsCarrierInShortMoves)
{
    JippyGo* carrier = carrierAt(gx::GXPoint(500, 500));
    ASSERT_NE(carrier, nullptr);
    AttackDummy* target = AttackDummy::create(carrier);
    ASSERT_NE(target, nullptr);
    scene()->addChild(target, 6);
    EXPECT_EQ(target->m_pBodySprite->getTag(), 1114);
    const gx::GXPoint hang = target->GetFriendsPosition();
    struct Case {
        gx::GXPoint off;
        int frames;
    } const cases[] = {{{20, 20}, 12}, {{20, 5}, 24}};
    for (const Case& c : cases) {
        // Stops the previous case's move so each case starts from its own offset.
        target->stopAllActions();
        target->setPosition(hang.x + c.off.x, hang.y + c.off.y);
        int arrived = 0;
        for (int frame = 1; frame <= 40 && arrived == 0; ++frame) {
            tick();
            arrived = std::fabs(target->getPositionX() - hang.x) < 0.01f ? frame : 0;
        }
        EXPECT_GE(arrived, c.frames) << c.off.y;
        EXPECT_LE(arrived, c.frames + 2) << c.off.y;
    }
    // It hangs where the carrier's middle is, a little right of its anchor.
    const float tilt = std::fmod(target->getRotation() + 360.0f, 360.0f);
    EXPECT_LT(std::min(tilt, 360.0f - tilt), 10.0f);

    // A carrier faded to opacity 0 counts as hidden, and the target must stay exactly where it was
    // put.
    carrier->m_pBodySprite->setOpacity(0);
    target->setPosition(hang.x + 40, hang.y + 40);
    tick(30);
    EXPECT_TRUE(target->getPosition().equals(gx::GXPoint(hang.x + 40, hang.y + 40)));
}

TEST_F(PracticeObjectsTest, WithoutASwingTheTargetStandsUpright)
{
    JippyGo* carrier = carrierAt(gx::GXPoint(500, 500));
    ASSERT_NE(carrier, nullptr);
    AttackDummy* target = AttackDummy::create(carrier);
    ASSERT_NE(target, nullptr);
    scene()->addChild(target, 6);
    // Following is turned off while the target is moved far to the side, so it is not moved back
    // first. Swing and follow are then turned on for one frame, which gives tilt 2.
    target->m_bFollow = false;
    target->setPosition(300, 450);
    target->m_bSwing = true;
    target->m_bFollow = true;
    tick();
    EXPECT_EQ(target->m_nTilt, 2) << "pulled far to the side";
    target->stopAllActions();
    // With swing off, one frame brings the tilt back to 0.
    target->m_bSwing = false;
    tick();
    EXPECT_EQ(target->m_nTilt, 0);
}
