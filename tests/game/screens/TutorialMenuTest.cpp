#include <functional>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/platform/linux/GXLifeCycle.h"
#include "game/screens/MessageBox.h"
#include "game/screens/TutorialMaster.h"
#include "tests/game/screens/TutorialFixture.h"
#include "tests/harness/GXLogCapture.h"

namespace {

class TutorialMenuTest : public TutorialTest {};

// A new save on the menu: two lines that end by themselves, a
// demonstration that waits for a tap inside the bubble, and that tap takes
// the player to practice course 0, whose own overlay goes on at step 5.
TEST_F(TutorialMenuTest, ANewSaveTalksOverTheMenuThenMovesToThePracticeMatch)
{
    newcomer(1);
    runMenu(false);
    ASSERT_GT(framesUntil([this] { return stepNo() == 1; }, 1.0f), 0) << "step 1 starts 0.1 s after the menu";
    EXPECT_EQ(state(), 2) << "each applied step saves at once";
    EXPECT_NE(std::string(overlay()->getBubbleLabel()->getString()), "") << "the guide says its line";

    const struct {
        int next;
        float seconds;
    } talks[] = {{2, 2.3f}, {3, 1.6f}};
    for (const auto& talk : talks) {
        SCOPED_TRACE(talk.next);
        const int frames = framesUntil([this, &talk] { return stepNo() == talk.next; }, 5.0f);
        EXPECT_NEAR(frames, talk.seconds * 60, 2) << "a talk ends delay + 0.3 s after it is applied";
        EXPECT_EQ(state(), talk.next + 1);
    }

    tickFor(5.0f);
    EXPECT_EQ(stepNo(), 3) << "a watch step waits for the tap";
    EXPECT_TRUE(overlay()->isWaitingTap());
    const gx::GXRect bubble = overlay()->getBubbleRect();
    tap(bubble.origin.x - 20, bubble.origin.y - 20);
    tick();
    EXPECT_EQ(stepNo(), 3) << "a tap beside the bubble does not advance";

    m_sounds.clear();
    TutorialMaster* onMenu = overlay();
    onMenu->retain();
    tapBubble();
    EXPECT_TRUE(heard("ButtonMinor.mp3"));
    EXPECT_EQ(onMenu->getStep().textNo, 4);
    onMenu->release();
    ASSERT_GT(framesUntil([] { return g_currentPlayLayer != nullptr; }, 2.0f), 0) << "step 4 fades to the match";
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 3);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, 0);
    ASSERT_GT(framesUntil([this] { return stepNo() == 5; }, 2.0f), 0);
    EXPECT_EQ(g_currentPlayLayer->tutorial->getParent(), g_currentPlayLayer);
    EXPECT_EQ(g_currentPlayLayer->tutorial->getZOrder(), 46);
    EXPECT_EQ(state(), 6);
}

// Enter and Space press the guide's waiting bubble as a click does, over
// the menu (the first bubble that waits) and over the match; a key while
// the bubble is not waiting moves nothing on.
TEST_F(TutorialMenuTest, EnterAndSpaceMoveTheWaitingBubbleOn)
{
    for (SDL_Keycode code : {SDLK_RETURN, SDLK_SPACE}) {
        SCOPED_TRACE(code);
        newcomer(1);
        runMenu(false);
        ASSERT_GT(framesUntil([this] { return stepNo() == 1; }, 1.0f), 0);
        key(code, true);
        key(code, false);
        tick();
        EXPECT_EQ(stepNo(), 1) << "a talking bubble ends by itself";
        ASSERT_GT(framesUntil([this] { return overlay() && overlay()->isWaitingTap(); }, 6.0f), 0);
        TutorialMaster* onMenu = overlay();
        onMenu->retain();
        key(code, true);
        key(code, false);
        tick();
        EXPECT_EQ(onMenu->getStep().textNo, 4) << "the key moved the menu's bubble on";
        onMenu->release();

        ASSERT_NE(startMatch(6), nullptr);
        ASSERT_GT(framesUntil([this] { return overlay()->isWaitingTap(); }, 3.0f), 0);
        const int waiting = stepNo();
        key(code, true);
        key(code, false);
        tick();
        EXPECT_EQ(stepNo(), waiting + 1) << "the key moved the match's bubble on";
    }
}

// Escape on the menu asks whether to leave the game; a new player's guide
// waits behind the question, its talk, its timers and its hands standing
// still, and goes on from where it stood once the answer is "no", by the
// button or by a second Escape.
TEST_F(TutorialMenuTest, TheGuideWaitsWhileTheMenuAsksToLeave)
{
    // Where every picture of the guide stands and how it shows.
    const auto pose = [](gx::GXNode* root) {
        std::vector<float> values;
        const std::function<void(gx::GXNode*)> walk = [&](gx::GXNode* node) {
            values.insert(values.end(), {node->getPositionX(), node->getPositionY(), node->getScaleX(),
                                         node->getScaleY(), node->getRotation()});
            if (auto* sprite = dynamic_cast<gx::GXSprite*>(node)) {
                values.push_back(sprite->getOpacity());
            }
            for (int i = 0; node->getChildren() && i < static_cast<int>(node->getChildren()->count()); ++i) {
                walk(static_cast<gx::GXNode*>(node->getChildren()->objectAtIndex(i)));
            }
        };
        walk(root);
        return values;
    };
    const struct {
        const char* what;
        int step;
        // How long the step has run when Escape comes, and how long it has left.
        float before, left;
        bool byKey;
    } cases[] = {
        {"the first talk, answered by Escape", 1, 1.0f, 1.3f, true},
        {"the first talk, answered by the button", 1, 0.2f, 2.1f, false},
        {"the demonstration", 3, 1.0f, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        newcomer(1);
        KZMainLayer* layer = runMenu(false);
        ASSERT_GT(framesUntil([this, &c] { return stepNo() == c.step; }, 6.0f), 0);
        tickFor(c.before);
        key(SDLK_ESCAPE, true);
        key(SDLK_ESCAPE, false);
        tick();
        MessageBox* box = childOf<MessageBox>(layer);
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), "Leave Brimvale?");
        TutorialMaster* guide = overlay();
        const std::vector<float> held = pose(guide);
        tickFor(4.0f);
        EXPECT_EQ(stepNo(), c.step) << "the guide waits behind the question";
        EXPECT_EQ(pose(guide), held) << "nothing of the guide moves";

        if (c.byKey) {
            key(SDLK_ESCAPE, true);
            key(SDLK_ESCAPE, false);
        } else {
            box->MenuCallback(box->getCancelItem());
        }
        tick();
        if (c.left > 0) {
            const int frames = framesUntil([this, &c] { return stepNo() == c.step + 1; }, 4.0f);
            EXPECT_NEAR(frames, c.left * 60, 3) << "the talk goes on for the time it had left";
        } else {
            tickFor(0.5f);
            EXPECT_NE(pose(guide), held) << "the hands show the tap again";
        }
        EXPECT_EQ(childOf<MessageBox>(layer), nullptr);
        EXPECT_FALSE(gx::GXLifeCycle::sharedLifeCycle()->isEndRequested());
    }
}

// A newcomer past step 1 resumes over practice course 0 from the menu.
TEST_F(TutorialMenuTest, ALaterStepResumesOverThePracticeMatch)
{
    newcomer(63);
    runMenu(false);
    ASSERT_GT(framesUntil([] { return g_currentPlayLayer != nullptr; }, 2.0f), 0);
    EXPECT_EQ(m_pGameInfo->m_nSubMode, 0) << "even the attack course's steps resume on course 0";
    ASSERT_GT(framesUntil([this] { return stepNo() == 63; }, 2.0f), 0);
}

// An autoplayed run that comes home (a network game whose peer left) finds
// the new save's tutorial pending: the menu it lands on must not start it,
// on the menu or over a practice match, for the run ends on that menu.
TEST_F(TutorialMenuTest, AnAutoplayedRunComesHomeToNoTutorial)
{
    for (int step : {1, 63}) {
        SCOPED_TRACE(step);
        newcomer(step);
        m_pGameInfo->m_bAutoplay = true;
        runMenu(false);
        EXPECT_EQ(framesUntil([this] { return overlay() != nullptr || m_pDirector->getNextScene() != nullptr; }, 2.0f),
                  -1);
        EXPECT_EQ(g_currentPlayLayer, nullptr);
        EXPECT_EQ(state(), step) << "the tutorial stands where the save left it";
        m_pGameInfo->m_bAutoplay = false;
    }
}

// A saved state that names no step of the script: no tutorial starts, and
// an overlay made all the same saves the tutorial as finished, logs it and
// shows nothing.
TEST_F(TutorialMenuTest, AStateOutsideTheScriptEndsTheTutorial)
{
    for (int bad : {0, 78, 5000}) {
        SCOPED_TRACE(bad);
        newcomer(bad);
        EXPECT_FALSE(IsTutorialPlay());
        runMenu();
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(g_currentPlayLayer, nullptr);

        newcomer(bad);
        TutorialMaster* stray = TutorialMaster::create();
        ASSERT_NE(stray, nullptr);
        menu()->addChild(stray, 46);
        gx::test::GXLogCapture log;
        tick();
        tick();
        EXPECT_EQ(state(), -1);
        EXPECT_TRUE(log.contains("outside the script"));
        EXPECT_FALSE(stray->isVisible());
        EXPECT_EQ(stray->getStep().textNo, 0) << "no record was read";
        stray->removeFromParent();
    }
}

// The last step saves -1 when applied; its tap leaves for the menu with the
// highlight forced, and the overlay loads nothing more.
TEST_F(TutorialMenuTest, TheLastTapEndsTheTutorialAndReturnsToTheMenu)
{
    KZPlayLayer* match = startMatch(77);
    ASSERT_NE(match, nullptr);
    ASSERT_EQ(stepNo(), 77);
    EXPECT_EQ(state(), -1);
    ASSERT_GT(framesUntil([this] { return overlay()->isWaitingTap(); }, 2.0f), 0);
    m_sounds.clear();
    tapBubble();
    EXPECT_EQ(state(), -1);
    ASSERT_GT(framesUntil([this] { return menu() != nullptr; }, 2.0f), 0);
    EXPECT_FALSE(IsTutorialPlay());
    tickFor(1.0f);
    EXPECT_TRUE(heard("MS_Chime.mp3")) << "the menu that follows flashes its highlight";
    EXPECT_EQ(childOf<TutorialMaster>(menu()), nullptr);
}

}  // namespace
