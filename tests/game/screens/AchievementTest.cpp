/*
 * Drives the achievement list opened from the main menu's first side item and reads its panels:
 * which stats they show and in what order, the progress text, bar, reward and rank marks for each
 * rank, and how the list handles touches. The fixture keeps a copy of the user's stat counters and
 * ranks and writes them back after each test, because the cases write into the shared user record.
 * Each case opens the list through open(), which also clears the recorded sounds.
 */
#include "extensions/studio/widgets/Label.h"
#include "extensions/studio/widgets/LoadingBar.h"
#include "extensions/studio/widgets/TouchGroup.h"
#include "game/screens/Achievement.h"
#include "game/shell/AchievementStd.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

class AchievementTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        // Both arrays are saved here and put back in TearDown, so the values a case writes do not
        // carry over to later tests.
        std::copy(std::begin(m_pUser->m_nUserStat), std::end(m_pUser->m_nUserStat), std::begin(m_nStats));
        std::copy(std::begin(m_pUser->m_nAchievement), std::end(m_pUser->m_nAchievement), std::begin(m_nRanks));
        m_pMenu = runMenu();
        ASSERT_NE(m_pMenu, nullptr);
    }
    void TearDown() override
    {
        std::copy(std::begin(m_nStats), std::end(m_nStats), std::begin(m_pUser->m_nUserStat));
        std::copy(std::begin(m_nRanks), std::end(m_nRanks), std::begin(m_pUser->m_nAchievement));
        ScreensTest::TearDown();
    }
    // Opens the list from the menu's trophy button and lets it drop in.
    Achievement* open()
    {
        // Side item 0 opens the list, and 0.6 s is enough for its drop-in.
        m_pMenu->SideMenuCallback(m_pMenu->getSideItem(0));
        tickFor(0.6f);
        Achievement* screen = childOf<Achievement>(m_pMenu);
        EXPECT_NE(screen, nullptr);
        // Sounds from opening are cleared, so the heard() checks see only what the test itself
        // does.
        m_sounds.clear();
        return screen;
    }
    static std::string labelText(gx::ui::Widget* panel, const char* name)
    {
        auto* label = dynamic_cast<gx::ui::Label*>(panel->getChildByName(name));
        // A missing label, or one with no text, reads as an empty string.
        return label && label->getText() ? label->getText() : "";
    }
    static bool shown(gx::ui::Widget* panel, const char* name)
    {
        gx::ui::Widget* widget = panel->getChildByName(name);
        return widget && widget->isVisible();
    }
    KZMainLayer* m_pMenu = nullptr;
    int m_nStats[KZUserInfo::kStatCount] = {};
    int m_nRanks[KZUserInfo::kStatCount] = {};
};

TEST_F(AchievementTest, SixPanelsForTheAchievementsInUseInOrder)
{
    Achievement* screen = open();
    ASSERT_NE(screen, nullptr);
    // Panel n must show stat expected[n]; its title is looked up under the key "userStat" followed
    // by that number.
    const int expected[6] = {1, 3, 6, 7, 8, 9};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        gx::ui::Widget* panel = screen->getPanel(n);
        ASSERT_NE(panel, nullptr);
        char key[32];
        std::snprintf(key, sizeof(key), "userStat%d", expected[n]);
        EXPECT_EQ(labelText(panel, "Label_ach_title"), GetLocalizedString("userstat", key)->m_sString);
    }
    // A position of 0 means the drop-in has finished.
    EXPECT_EQ(screen->getTouchGroup()->getPositionY(), 0) << "dropped into view";
    keepFrame("achievements");
}

TEST_F(AchievementTest, ProgressRewardAndOneMarkPerRank)
{
    AchievementStd table;
    const struct {
        int rank;
        int counter;
        const char* progress;
        int bar;
        int marks;
    } cases[] = {
        {0, 0, "0/1", 0, 0},      {1, 5, "5/10", 50, 1},       {2, 15, "15/20", 75, 2},
        {1, 25, "25/10", 100, 1}, {3, 20, "Completed", -1, 3},
    };
    // Worked cases for stat 1 in panel 0: rank 1 with 5 counted shows 5/10 and a half-full bar; a
    // counter past the goal (25 of 10) fills the bar only to 100; rank 3 shows Completed with no
    // bar, reward or stone. There is one mark for each rank reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        m_pUser->m_nAchievement[1] = c.rank;
        m_pUser->m_nUserStat[1] = c.counter;
        Achievement* screen = open();
        gx::ui::Widget* panel = screen->getPanel(0);
        EXPECT_EQ(labelText(panel, "Label_ach_progress"), c.progress);
        int marks = 0;
        for (const char* mark : {"Image_ach_rank_0", "Image_ach_rank_1", "Image_ach_rank_2"}) {
            marks += shown(panel, mark);
        }
        EXPECT_EQ(marks, c.marks);
        if (c.bar >= 0) {
            EXPECT_EQ(dynamic_cast<gx::ui::LoadingBar*>(panel->getChildByName("ProgressBar_ach"))->getPercent(), c.bar);
            EXPECT_EQ(labelText(panel, "Label_reward"),
                      FormatThousands(table.GetAchievementReward(1, std::min(c.rank, 2)))->m_sString);
            EXPECT_TRUE(shown(panel, "Image_stone"));
        } else {
            EXPECT_FALSE(shown(panel, "ProgressBar_ach"));
            EXPECT_FALSE(shown(panel, "Label_reward"));
            EXPECT_FALSE(shown(panel, "Image_stone"));
            const gx::_gxColor3B colour = panel->getChildByName("Label_ach_progress")->getColor();
            EXPECT_EQ(colour.r, 89);
            EXPECT_EQ(colour.g, 51);
            EXPECT_EQ(colour.b, 29);
        }
        // The list is freed and one tick passes before the next case, so the next open() builds a
        // new list from that case's values.
        screen->FreeMe();
        tick();
    }
}

TEST_F(AchievementTest, AnyTouchOnExitClosesTheListEvenOneThatSlidesOff)
{
    Achievement* screen = open();
    ASSERT_NE(screen, nullptr);
    const gx::GXPoint exit = centreOf(screen->getExitButton());
    // The touch starts on the exit button but is moved and released 200 points away from it.
    touchBegin(exit.x, exit.y);
    touchMove(exit.x - 200, exit.y - 200);
    touchEnd(exit.x - 200, exit.y - 200);
    tickFor(0.5f);
    EXPECT_EQ(childOf<Achievement>(m_pMenu), nullptr);
    EXPECT_FALSE(heard("ButtonSub.mp3")) << "the click sounds only for a release on the button";
}

TEST_F(AchievementTest, TheListTakesEveryTouchFromTheMenuBelow)
{
    Achievement* screen = open();
    ASSERT_NE(screen, nullptr);
    m_sounds.clear();
    // A tap on a point of the menu that lies under the open list.
    tap(760, 243);
    tickFor(0.5f);
    EXPECT_FALSE(heard("ButtonClick.mp3")) << "the mode under the list does not start";
    EXPECT_NE(childOf<Achievement>(m_pMenu), nullptr);
}

}  // namespace
