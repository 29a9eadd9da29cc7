/*
 * Drives one character's dash skill, its deployable sentry and its head laser through the
 * RobotTest fixture, which builds on SkillDuel. Each test reopens the duel, sets a state field on
 * the own fighter, then steps frames with tick or tickUntil and checks states, sounds, pictures
 * and packets. Timings are measured with since() from a frame that is counted by hand after a
 * plain tick(), and compared within kSlack. Sentry tests call arm() first, and it must succeed
 * before the sentry sprite is read.
 */
#include <cmath>
#include <string>

#include <gmock/gmock.h>

#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "game/online/PacketRecords.h"
#include "game/shell/KZUtils.h"
#include "tests/game/skills/SkillFixture.h"
#include "tests/game/skills/SkillProbes.h"

namespace {

using skillprobe::at;

// True when text finishes with tail. The size check comes first so the unsigned subtraction never
// wraps, and an empty tail always matches.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class RobotTest : public SkillDuel {
protected:
    // A chain that starts in the frame after the one that asked for it, and
    // whose instant steps each take a frame, ends up to three frames late.
    static constexpr float kSlack = 3.5f * kFrame;

    // Every test reopens the same duel through SkillDuel::open with fixed first and third
    // arguments. Only the slot varies, and callers assert the result before going on.
    bool open(int slot = 0) { return SkillDuel::open(9, slot, 2); }

    // Read from the force's effect list at index 4 on each call rather than kept, so it follows
    // the list as it stands.
    gx::GXSprite* sentry() const { return at(force->effectList, 4); }

    // Deploys and arms the sentry; the opponent stays on the ground.
    bool arm()
    {
        // Starting the special with no sentry out deploys one. The wait ends once specialSubState
        // reaches 2, or after six seconds.
        own->specialState = 2;
        tickUntil(
            [&] {
                // Pinning the opponent to the ground each frame keeps it from drawing the sentry's
                // one shot, which would drop specialSubState back to 1.
                skillprobe::holdOnGround(opponent, 700.0f);
                return own->specialSubState == 2;
            },
            6.0f);
        // Success needs both an armed sentry and the special itself finished, with specialState
        // back at 0.
        return own->specialSubState == 2 && own->specialState == 0;
    }

    // The armature's current movement name, matched by suffix against "Run" to tell when the robot
    // is running.
    std::string movement() const { return own->armature->getAnimation()->getCurrentMovementID(); }
};

TEST_F(RobotTest, TheDashRacesOffTheFarEdgeAndEasesBackToItsStart)
{
    // The dash takes 1.3 s for the full 1060 px and scales with the distance left. From 200 it is
    // 860 * 1.3 / 1060, about 1.05 s, long enough to pass the 0.9 s skill pose. From 900 it is
    // about 0.20 s, so the robot runs off before any pose and lastAttack never becomes 5.
    const struct {
        float from;
        bool skillPose;
    } cases[] = {{200.0f, true}, {900.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_TRUE(open());
        // Fixes the opponent at 100 px wide and unscaled so both cases meet the same box; the
        // assert confirms the bounding box took the size.
        opponent->setContentSize(gx::GXSize(100.0f, opponent->getContentSize().height));
        opponent->setScale(1.0f);
        const float width = opponent->getBoundingBox().size.width;
        ASSERT_NEAR(width, 100.0f, 1e-3f);
        own->setPositionX(c.from);
        m_recorder.clear();
        own->skillState = 1;
        // The plain tick() is counted into m_frames by hand, and started marks the frame on which
        // the queued skill (skillState 1) became the running one (5).
        tick();
        ++m_frames;
        const int started = m_frames - 1;
        EXPECT_EQ(own->skillState, 5);
        EXPECT_TRUE(m_recorder.effects().empty()) << "the robot's skill makes no sound of its own";
        // Cleared so that a 5 seen later can only come from this dash's skill pose.
        own->lastAttack = 0;
        const float dash = (1060.0f - c.from) * 1.3f / 1060.0f;
        // Stops at whichever comes first, the skill pose or the run movement.
        tickUntil([&] { return own->lastAttack == 5 || endsWith(movement(), "Run"); }, 2.0f);
        if (c.skillPose) {
            EXPECT_GT(
                pixelsOf(m_pDirector, own, own->getPosition() + gx::GXPoint(0.0f, 40.0f), "skills-robot-dash.png"), 20)
                << "the robot is seen mid-dash";
        }
        if (c.skillPose) {
            EXPECT_NEAR(since(started), 0.9f, kSlack) << "the skill pose mid-dash";
            // After the pose the robot still has to reach its run before it leaves the court.
            tickUntil([&] { return endsWith(movement(), "Run"); }, 2.0f);
        }
        EXPECT_EQ(own->lastAttack == 5, c.skillPose);
        EXPECT_NEAR(since(started), dash, kSlack) << "running when it leaves the court";
        tickUntil([&] { return own->skillState == 0; }, 2.0f);
        // The skill ends half a second after the robot leaves the court. The robot is set back
        // exactly on its starting point and the marker is hidden.
        EXPECT_NEAR(since(started), dash + 0.5f, kSlack);
        EXPECT_FLOAT_EQ(own->getPositionX(), own->startPosition.x) << "back at its start";
        EXPECT_FALSE(force->skillObjects[0]->isVisible());
    }
}

TEST_F(RobotTest, TheDashMarkerHurtsEvenAGuardingOpponentAndLeavesTheCourt)
{
    ASSERT_TRUE(open());
    own->skillState = 1;
    // Ten frames let the dash put its marker out before the collision is driven by hand.
    tick(10);
    opponent->justGuardWindow = true;
    m_recorder.clear();
    gx::GXSprite* marker = force->skillObjects[0];
    // The hit lands although the opponent is in its just-guard window. The marker is then parked
    // off the court at x -1100 and hidden, and there is no second skill object.
    force->ExecuteSkillCollision(marker, true);
    EXPECT_GT(opponent->stunTimer, 0.0f);
    EXPECT_TRUE(played("CS_BoomAirLight.mp3"));
    EXPECT_FLOAT_EQ(marker->getPositionX(), -1100.0f);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(force->skillObjects[1], nullptr);
    gx::test::GXLogCapture log;
    force->ExecuteSkillCollision(gx::GXSprite::create("Dot.png"), true);
    EXPECT_TRUE(log.contains("NO SKILL INDEX FOUNDED"));
}

TEST_F(RobotTest, TheSentryDeploysToTheTopCornerAndArmsItsLamps)
{
    ASSERT_TRUE(open());
    own->specialState = 2;
    // One frame deploys the sentry and holds the ball out of play until the sentry is armed.
    tick();
    EXPECT_EQ(own->specialSubState, 1) << "deployed";
    EXPECT_EQ(match->ballInPlay, 0) << "the ball is held";
    EXPECT_TRUE(played("C9_PowerSpike.mp3"));
    ASSERT_TRUE(arm());
    EXPECT_NEAR(sentry()->getPositionY(), 490.0f, 16.0f);
    EXPECT_NEAR(sentry()->getPositionX(), 100.0f, 1.0f);
    EXPECT_TRUE(played("C9_CentryAppear.mp3"));
    EXPECT_EQ(match->ballInPlay, 1) << "the ball drops back into play";
    // Twenty frames let the four lamps settle. Each lamp has five layers: those tagged 1000 or
    // above sit at opacity 80, the rest at 180.
    tick(20);
    for (int i = 0; i < 4; ++i) {
        gx::GXSprite* lamp = force->extraSprites[i];
        EXPECT_TRUE(lamp->isVisible());
        gx::GXArray* layers = lamp->getChildren();
        ASSERT_EQ(layers->count(), 5u);
        for (unsigned int j = 0; j < layers->count(); ++j) {
            auto* light = static_cast<gx::GXSprite*>(layers->objectAtIndex(j));
            EXPECT_EQ(light->getOpacity(), light->getTag() >= 1000 ? 80 : 180) << "tag " << light->getTag();
        }
    }
    // The own magic gauge hangs in the sentry's corner, small enough to
    // leave the sentry in sight.
    EXPECT_GT(pixelsOf(m_pDirector, sentry(), sentry()->getPosition(), "skills-robot-armed-sentry.png"), 20)
        << "the armed sentry is seen";
}

TEST_F(RobotTest, AStandingSentryTakesTheRallysGaugeGainButNotOthers)
{
    ASSERT_TRUE(open());
    for (int sentry : {0, 2}) {
        SCOPED_TRACE(sentry);
        // With no sentry (0) every gain adds up. With an armed one (2) the first gain of 25 is
        // absorbed while the later 10 still counts, giving 0 and then 10.
        own->specialSubState = sentry;
        own->boost = 0.0f;
        own->UpdateBoost(25.0f);
        EXPECT_EQ(own->boost, sentry == 0 ? 25.0f : 0.0f);
        own->UpdateBoost(10.0f);
        EXPECT_EQ(own->boost, sentry == 0 ? 35.0f : 10.0f);
    }
    own->specialSubState = 0;
}

TEST_F(RobotTest, TheArmedSentryTurnsHalfADegreeAFrameOrSnapsWithoutASentry)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(arm());
    // Starting 10 degrees off aim, one armed frame turns it by 0.5 to aim - 9.5. With
    // specialSubState 0, the next frame sets it straight to aim.
    const float aim = GetAngleBetweenPoints(sentry()->getPosition(), opponent->getPosition());
    sentry()->setRotation(aim - 10.0f);
    force->UpdateSkill(kFrame);
    EXPECT_NEAR(sentry()->getRotation(), aim - 9.5f, 1e-3f);
    own->specialSubState = 0;
    force->UpdateSkill(kFrame);
    EXPECT_NEAR(sentry()->getRotation(), aim, 1e-3f);
    own->specialSubState = 2;
}

TEST_F(RobotTest, TheArmedSentryFiresOnceAtTheJumpingOpponentAndWithdraws)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(arm());
    m_recorder.clear();
    // Jumping (bodyState 2) and 150 px above its start, the opponent draws the armed sentry's shot
    // on the next frame.
    opponent->bodyState = 2;
    opponent->setPositionY(opponent->startPosition.y + 150.0f);
    tick();
    ++m_frames;
    const int fired = m_frames - 1;
    EXPECT_EQ(own->specialSubState, 1) << "fired once: no longer armed";
    EXPECT_TRUE(played("C9_CentryFire.mp3"));
    // While it fires, the gun is drawn with destination-alpha blending.
    const gx::_gxBlendFunc blend = force->skillSprites[0]->getBlendFunc();
    EXPECT_EQ(blend.src, static_cast<GLenum>(GL_DST_ALPHA));
    EXPECT_EQ(blend.dst, static_cast<GLenum>(GL_ONE_MINUS_SRC_ALPHA));
    tick(3);
    gx::GXSprite* gun = force->skillSprites[0];
    EXPECT_GT(pixelsAtNight(m_pDirector, gun, gun->getParent()->convertToWorldSpace(gun->getPosition()),
                            "skills-robot-sentry-fires.png"),
              10)
        << "the fired gun does not vanish";
    // The three plain ticks are counted by hand so since() stays right.
    m_frames += 3;
    // A knock-down is read as a stun longer than 3 s, seen about 0.24 s after the shot. The sentry
    // is gone 0.54 s after the shot, which matches the gap between the fire and disappear sounds.
    tickUntil([&] { return opponent->stunTimer > 3.0f; }, 1.0f);
    EXPECT_NEAR(since(fired), 0.24f, kSlack) << "knocked down 0.24 s after the shot";
    tickUntil([&] { return own->specialSubState == 0; }, 2.0f);
    EXPECT_NEAR(since(fired), 0.54f, kSlack) << "the sentry is gone";
    EXPECT_NEAR(playedAt("C9_CentryDisappear.mp3") - playedAt("C9_CentryFire.mp3"), 0.54, 2.5 * kFrame);
}

TEST_F(RobotTest, OnlyTheDeviceThatPlaysTheOpponentFiresTheSentry)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(arm());
    opponent->bodyState = 2;
    // On a device that does not play the opponent, the jump is ignored: the sentry stays armed and
    // nothing is sent.
    const auto peers = skillprobe::asNetworkMatch(m_pGameInfo, opponent, false, [&] { force->UpdateSkill(kFrame); });
    EXPECT_EQ(own->specialSubState, 2);
    EXPECT_TRUE(peers.empty());
    // Set again so the second frame sees a jumping opponent whatever the first frame did.
    opponent->bodyState = 2;
    const auto ours = skillprobe::asNetworkMatch(m_pGameInfo, opponent, true, [&] { force->UpdateSkill(kFrame); });
    EXPECT_EQ(own->specialSubState, 1);
    // On the device that plays the opponent, the sentry fires and exactly one packet, of type 20,
    // goes out.
    EXPECT_THAT(skillprobe::typesOf(ours), testing::ElementsAre(20));
}

TEST_F(RobotTest, TheHeadLaserKnocksDownAGroundedOpponentAndWithdrawsAnArmedSentry)
{
    // A grounded opponent is knocked down by the laser, while one lifted 120 px is not. Every case
    // ends with the sentry withdrawing. After 60 more frames only a sentry that was armed (2) is
    // gone; one already withdrawing (1) stays at 1.
    const struct {
        int subState;
        bool grounded;
    } cases[] = {{2, true}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subState);
        SCOPED_TRACE(c.grounded);
        ASSERT_TRUE(open());
        ASSERT_TRUE(arm());
        own->specialSubState = c.subState;
        m_recorder.clear();
        // With a sentry out, starting the special again fires the head laser, whose opening sound
        // is checked next.
        own->specialState = 2;
        tick();
        ++m_frames;
        const int fired = m_frames - 1;
        EXPECT_TRUE(played("C9_Attack0.mp3"));
        // High up but not jumping, so an armed sentry holds its fire.
        const float lift = c.grounded ? 0.0f : 120.0f;
        gx::GXSprite* charge = force->effectSprites[2];
        tickUntil(
            [&] {
                // Held at x 700 and not jumping on every frame, so the armed sentry never fires
                // and only the laser decides the knock-down.
                opponent->setPosition(gx::GXPoint(700.0f, opponent->startPosition.y + lift));
                opponent->bodyState = 0;
                return !charge->isVisible();
            },
            3.0f);
        // The laser's 2.1 s plus the 0.1 s fade of its charge sprite.
        EXPECT_NEAR(since(fired), 2.1f + 0.1f, kSlack) << "the laser ends and its charge fades";
        EXPECT_EQ(opponent->stunTimer > 3.0f, c.grounded);
        EXPECT_EQ(own->specialSubState, 1) << "withdrawing";
        EXPECT_NEAR(playedAt("C9_Attack1.mp3") - playedAt("C9_Attack0.mp3"), 0.73, 2.5 * kFrame);
        tick(60);
        EXPECT_EQ(own->specialSubState, c.subState == 2 ? 0 : 1) << "only an armed sentry withdraws";
    }
}

TEST_F(RobotTest, TheHeadLaserTellsThePeerOfTheKnockDown)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(arm());
    // Ending the laser on the device that plays the opponent sends a single type 21 packet made of
    // the header alone. It also knocks the opponent down locally.
    const auto sent = skillprobe::asNetworkMatch(m_pGameInfo, opponent, true, [&] { force->EndHeadLaserChar9(); });
    ASSERT_THAT(skillprobe::typesOf(sent), testing::ElementsAre(21));
    EXPECT_EQ(sent[0].bytes.size(), sizeof(PT_Header)) << "the knock-down is the header alone";
    EXPECT_GT(opponent->stunTimer, 3.0f);
}

}  // namespace
