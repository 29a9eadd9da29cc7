/*
 * Checks the multiplayer pop-up that the main menu opens in game mode 2: how its buttons fade in
 * while the scroll unrolls, what each transport button records and starts, closing, repeated
 * presses and openings, autoplay, and how a drawn frame looks. SetUp and TearDown both clear the
 * leaderboard's transport and set the network game to 0, so each test starts with no room picked
 * and transport 0. TearDown also turns autoplay off before it releases the shared Starter. open()
 * builds the pop-up as the menu does. framesUntil and press drive the clock and touches, and
 * isOpen finds the pop-up by its tag 2222.
 */
#include <string>
#include <vector>

#include "engine/actions/GXActionInstant.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/misc_nodes/GXProgressTimer.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/KZLeaderBoard.h"
#include "game/screens/MultiplayerMode.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The start action the main menu hands over, counting its runs.
class Starter : public gx::GXLayer {
public:
    void Start() { ++runs; }
    // Binds Start on this Starter into a call-func, so each time the pop-up runs the action it was
    // given, runs goes up by one.
    gx::GXCallFunc* action()
    {
        return gx::GXCallFunc::create(this, static_cast<gx::GXCallFuncSelector>(&Starter::Start));
    }
    // Shared by every case of a test, so a test that opens several pop-ups resets it before each
    // one.
    int runs = 0;
};

class MultiplayerModeTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // Created with new and released in TearDown; each open() hands a fresh action targeting
        // it.
        m_pStarter = new Starter();
        // A null transport leaves RoomPicked false, which is the starting point the close test
        // expects to find unchanged.
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        m_pGameInfo->m_nNetworkGame = 0;
    }
    void TearDown() override
    {
        // -1 turns autoplay off, so a button named in one test is never pressed by itself in the
        // next.
        MultiplayerMode::SetAutoplayButton(-1);
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(nullptr);
        m_pGameInfo->m_nNetworkGame = 0;
        m_pStarter->release();
        ScreensTest::TearDown();
    }

    // The pop-up as the main menu opens it (mode 2, transport 0, z 14, tag
    // 2222), with the counting start action.
    MultiplayerMode* open()
    {
        // Each call runs a fresh main menu, so cases in a loop never see an earlier pop-up.
        m_pLayer = runMenu();
        m_pGameInfo->m_nGameMode = 2;
        MultiplayerMode* menu = MultiplayerMode::create(m_pStarter->action());
        if (menu) {
            m_pLayer->addChild(menu, 14, 2222);
            // Called after addChild and before any tick, so the first frame starts the unroll from
            // its initial position.
            menu->MakeInitialPos();
        }
        return menu;
    }
    // Ticks until the condition holds; the frames it took, or -1.
    template <typename Condition>
    int framesUntil(Condition condition, int limit = 120)
    {
        // The condition is checked before each tick, so 0 means it already held. With the default
        // limit of 120, up to 121 ticks pass before -1 is returned.
        for (int frame = 0; frame <= limit; ++frame) {
            if (condition()) {
                return frame;
            }
            tick();
        }
        return -1;
    }
    // A press through the GL view, as a finger makes it: down and up on the
    // button within one frame.
    static void press(gx::GXNode* button)
    {
        // No tick runs between touchBegin and touchEnd, so both events fall in one frame; the
        // double-press test relies on this.
        const gx::GXPoint at = centreOf(button);
        touchBegin(at.x, at.y);
        touchEnd(at.x, at.y);
    }
    bool isOpen() const { return m_pLayer->getChildByTag(2222) != nullptr; }

    KZMainLayer* m_pLayer = nullptr;
    Starter* m_pStarter = nullptr;
};

TEST_F(MultiplayerModeTest, TheGamesServiceButtonFadesInAtThirtyPercentTheOthersAtSixtyFive)
{
    MultiplayerMode* menu = open();
    ASSERT_NE(menu, nullptr);
    float serviceAt = -1;
    float othersAt = -1;
    for (int frame = 0; frame < 90; ++frame) {
        tick();
        // The unroll as the frame that started a fade saw it.
        const float percent = menu->scroll->getPercentage();
        if (serviceAt < 0 && menu->buttons[MultiplayerMode::kGamesService]->getOpacity() > 0) {
            serviceAt = percent;
        }
        if (othersAt < 0 && menu->buttons[MultiplayerMode::kGameCenter]->getOpacity() > 0) {
            othersAt = percent;
        }
    }
    // The ranges are 15 points wide because the fade can start on any frame once the scroll passes
    // its threshold.
    EXPECT_GE(serviceAt, 30);
    EXPECT_LT(serviceAt, 45);
    EXPECT_GE(othersAt, 65);
    EXPECT_LT(othersAt, 80);
    // By 90 frames every button and caption, indices 0 to 2, is fully opaque and the scroll is
    // fully unrolled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->buttons[i]->getOpacity(), 255);
        EXPECT_EQ(menu->captions[i]->getOpacity(), 255);
    }
    EXPECT_FLOAT_EQ(menu->scroll->getPercentage(), 100);
}

TEST_F(MultiplayerModeTest, EachTransportIsRecordedAndStartedAfterAPauseThenThePopupGoes)
{
    struct Case {
        MultiplayerMode::Button button;
        int transport;
        bool gamesService;
    };
    // Game Center and the games service both record transport 1 and differ only in whether a room
    // is picked; Bluetooth records transport 2.
    for (const Case& c : std::vector<Case>{{MultiplayerMode::kGameCenter, 1, false},
                                           {MultiplayerMode::kGamesService, 1, true},
                                           {MultiplayerMode::kBlueTooth, 2, false}}) {
        SCOPED_TRACE(c.button);
        // The transport is preset to the opposite of the expected outcome, so a press that leaves
        // it untouched fails the RoomPicked check.
        m_pStarter->runs = 0;
        // The opposite of what the press must leave.
        IOS_TO_CPP::KZLeaderBoard::sharedInstance()->PickTransport(
            c.gamesService ? nullptr : IOS_TO_CPP::KZLeaderBoard::RoomTransport());
        MultiplayerMode* menu = open();
        ASSERT_NE(menu, nullptr);
        // 0.8 s lets the pop-up unroll before the press; sounds are cleared so heard() sees only
        // the press's click.
        tickFor(0.8f);
        m_sounds.clear();
        press(menu->buttons[c.button]);
        EXPECT_EQ(m_pGameInfo->m_nGameMode, 2);
        EXPECT_EQ(m_pGameInfo->m_nNetworkGame, c.transport);
        EXPECT_EQ(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked(), c.gamesService);
        EXPECT_TRUE(heard("ButtonSub.mp3"));
        // open drops at once on the press, while the start action and the removal come later.
        EXPECT_FALSE(menu->open);
        const int started = framesUntil([this] { return m_pStarter->runs > 0; });
        // At 60 frames a second, 27 frames is 0.45 s.
        EXPECT_NEAR(started, 27, 1) << "0.45 s after the press";
        const int gone = framesUntil([this] { return !isOpen(); });
        // gone is counted from the frame the start ran, so the sum is the number of frames since
        // the press: 30 frames, or 0.5 s.
        EXPECT_NEAR(started + gone, 30, 1) << "0.5 s after the press";
        // A further 0.5 s shows the start action runs once and is not repeated.
        tickFor(0.5f);
        EXPECT_EQ(m_pStarter->runs, 1);
    }
}

TEST_F(MultiplayerModeTest, CloseOnlyRollsUpAndLeavesTheTransportAsTheMenuSetIt)
{
    MultiplayerMode* menu = open();
    ASSERT_NE(menu, nullptr);
    tickFor(0.8f);
    press(menu->closeButton);
    EXPECT_FALSE(menu->open);
    tickFor(0.2f);
    // At 0.2 s after the close the scroll is below 100 percent. At 0.6 s the pop-up is gone, with
    // no transport, room or start recorded.
    EXPECT_LT(menu->scroll->getPercentage(), 100) << "rolling up";
    tickFor(0.4f);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0);
    EXPECT_FALSE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    EXPECT_EQ(m_pStarter->runs, 0);
}

TEST_F(MultiplayerModeTest, OnlyTheFirstPressCountsAlsoWithinOneFrame)
{
    MultiplayerMode* menu = open();
    ASSERT_NE(menu, nullptr);
    tickFor(0.8f);
    // Bluetooth and the games service are pressed within one frame, then Game Center a frame
    // later. Transport 2 with no room shows that only the Bluetooth press counted.
    press(menu->buttons[MultiplayerMode::kBlueTooth]);
    press(menu->buttons[MultiplayerMode::kGamesService]);
    tick();
    press(menu->buttons[MultiplayerMode::kGameCenter]);
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 2);
    EXPECT_FALSE(IOS_TO_CPP::KZLeaderBoard::sharedInstance()->RoomPicked());
    tickFor(1.0f);
    EXPECT_EQ(m_pStarter->runs, 1);
    EXPECT_FALSE(isOpen());
}

TEST_F(MultiplayerModeTest, TheMainMenuOpensOnePopupUntilTheLastHasGone)
{
    KZMainLayer* layer = runMenu();
    m_pLayer = layer;
    // StartMode with mode 2 opens the pop-up under tag 2222 and leaves the network game at 0. A
    // second call while it is open adds nothing.
    layer->StartMode(layer, 2);
    auto* menu = dynamic_cast<MultiplayerMode*>(layer->getChildByTag(2222));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(m_pGameInfo->m_nGameMode, 2);
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 0);
    layer->StartMode(layer, 2);
    EXPECT_EQ(countOf<MultiplayerMode>(layer), 1);
    tickFor(0.8f);
    // Closing: the pop-up is still there for 0.5 s, and still the only one.
    menu->OnButton(menu->closeButton);
    tickFor(0.3f);
    layer->StartMode(layer, 2);
    EXPECT_EQ(countOf<MultiplayerMode>(layer), 1);
    tickFor(0.3f);
    EXPECT_EQ(countOf<MultiplayerMode>(layer), 0);
    layer->StartMode(layer, 2);
    EXPECT_EQ(countOf<MultiplayerMode>(layer), 1);
}

TEST_F(MultiplayerModeTest, AutoplayPressesTheButtonItNamesOnceItHasAppeared)
{
    // Set before open, so the new pop-up picks up Bluetooth as the button to press.
    MultiplayerMode::SetAutoplayButton(MultiplayerMode::kBlueTooth);
    MultiplayerMode* menu = open();
    ASSERT_NE(menu, nullptr);
    const int frames = framesUntil([menu] { return !menu->open; });
    // More than 30 frames, half a second at 60 frames a second, shows the press waited for the
    // button to fade in.
    EXPECT_GT(frames, 30) << "not before the button has faded in";
    EXPECT_EQ(m_pGameInfo->m_nNetworkGame, 2);
    tickFor(1.0f);
    EXPECT_EQ(m_pStarter->runs, 1);
}

TEST_F(MultiplayerModeTest, TheOpenScrollShowsItsThreeButtonsOverTheDimmedMenu)
{
    MultiplayerMode* menu = open();
    ASSERT_NE(menu, nullptr);
    tickFor(1.0f);
    keepFrame("multiplayer-menu");
    drawFrame();
    // The paper is bright, the menu under the sheet darker, and each button
    // stands out of the paper in its own colour.
    const gx::GXPoint paper = centreOf(menu->scroll);
    // Sampled 120 points above the scroll's centre. A sum over 500 of a possible 765 counts as
    // bright paper, and the corner at (20, 20) must be at least 150 darker.
    const Rgb paperColour = pixelAt(paper.x, paper.y + 120);
    EXPECT_GT(paperColour.r + paperColour.g + paperColour.b, 500);
    const Rgb corner = pixelAt(20, 20);
    EXPECT_LT(corner.r + corner.g + corner.b, paperColour.r + paperColour.g + paperColour.b - 150);
    for (int i = 0; i < 3; ++i) {
        // The button's coloured face, under its white picture.
        const gx::GXPoint at = centreOf(menu->buttons[i]);
        // Sampled 0.38 of the button's height below its centre. A sum of channel differences over
        // 120 from the paper counts as a colour of its own.
        const Rgb button = pixelAt(at.x, at.y - menu->buttons[i]->getContentSize().height * 0.38f);
        const int distance = std::abs(button.r - paperColour.r) + std::abs(button.g - paperColour.g) +
                             std::abs(button.b - paperColour.b);
        EXPECT_GT(distance, 120) << "button " << i;
    }
}

}  // namespace
