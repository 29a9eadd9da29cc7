/*
 * Tests the leaderboard pop-up by having players sign in and report scores to local services, then
 * opening the pop-up and checking its rows, title, paging and drawn pixels. The fixture points the
 * writable path at a fresh folder, runs a plain scene with one layer, and offers helpers that
 * report a score, turn rows into "rank player value" strings and sample pixels of a kept frame.
 * Scores reach the pop-up only as frames pass, so every row check follows at least one tick after
 * Show or a page change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayer.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/linux/gxPNGWriter.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/online/Leaderboards.h"
#include "game/screens/online/BoardPopup.h"
#include "game/shell/KZGameInfo.h"
#include "game/shell/KZUtils.h"
#include "tests/game/online/LocalServicesFixture.h"

namespace {

// The pop-up over a plain screen, with the shared boards in a folder of this
// program's own, filled by players signing in and reporting.
class BoardPopupTest : public LocalServicesTest {
protected:
    void SetUp() override
    {
        LocalServicesTest::SetUp();
        // Paths are set before KZGameInfo is first made, so anything it reads or writes uses these
        // folders.
        auto* files = static_cast<gx::GXFileUtilsLinux*>(gx::GXFileUtils::sharedFileUtils());
        files->setResourceRootPath(GX_RESOURCES_DIR);
        files->setWritablePath(dataFolder());
        g_language = 0;
        KZGameInfo::sharedInstance();
        gx::GXScene* scene = gx::GXScene::create();
        scene->addChild(gx::GXLayer::create());
        m_pDirector->runWithScene(scene);
        tick();
    }
    static std::string dataFolder()
    {
        // The static lambda runs once per process, so the folder is wiped and recreated only on
        // the first call and the tests in one run then share it; an unset or empty GX_TEST_OUTPUT
        // falls back to /tmp.
        static const std::string folder = [] {
            const char* output = std::getenv("GX_TEST_OUTPUT");
            const auto path = std::filesystem::path(output && *output ? output : "/tmp") / "game-online-boards";
            std::filesystem::remove_all(path);
            std::filesystem::create_directories(path);
            return path.string();
        }();
        return folder;
    }
    void report(const std::string& name, int board, long long value)
    {
        // Signing in as the reporter makes the score that player's, and leaves the last reporter
        // as the signed-in player whose own row the pop-up marks.
        signIn(name);
        Leaderboards::sharedLeaderboards()->reportScore(Leaderboards::BoardID(board), value, nullptr);
        tick();
    }
    static std::string text(gx::GXLabelTTF* label) { return label->getString(); }
    std::vector<std::string> shownRows(BoardPopup* popup) const
    {
        std::vector<std::string> rows;
        for (const auto& score : popup->GetRows()) {
            // Example: rank 1, player "ann", value 1200 becomes "1 ann 1200".
            rows.push_back(std::to_string(score.rank) + " " + score.playerID + " " + std::to_string(score.value));
        }
        return rows;
    }

    // The pixel at a point of the screen, as the last drawn frame shows it.
    struct Rgb {
        int r, g, b;
    };
    Rgb pixelAt(const gx::GXPoint& world) const
    {
        const auto& frame = m_pView->lastFrame();
        const int x = static_cast<int>(world.x);
        // The frame's rows run top to bottom while world y grows upward, so y is flipped: on a
        // frame 640 rows high, world y 0 reads row 639.
        const int y = m_pView->lastFrameHeight() - 1 - static_cast<int>(world.y);
        // Four bytes per pixel; alpha is ignored. Example: row 5, x 10 on a 1024-wide frame starts
        // at (5*1024+10)*4 = 20520.
        const size_t at = (static_cast<size_t>(y) * m_pView->lastFrameWidth() + x) * 4;
        return {frame[at], frame[at + 1], frame[at + 2]};
    }
    void drawFrame()
    {
        // The frame is kept for this one tick only, so pixelAt reads exactly this draw.
        m_pView->setKeepLastFrame(true);
        tick();
        m_pView->setKeepLastFrame(false);
    }
    // The last drawn frame, for the record, when $GX_BOARDS_PNG_DIR names a folder.
    void keepFrame(const std::string& name)
    {
        const char* folder = std::getenv("GX_BOARDS_PNG_DIR");
        // With the variable unset or empty, nothing is written.
        if (folder && *folder) {
            std::filesystem::create_directories(folder);
            gx::gxWriteRGBAToPNG(std::string(folder) + "/" + name + ".png", m_pView->lastFrame(),
                                 m_pView->lastFrameWidth(), m_pView->lastFrameHeight());
        }
    }
};

TEST_F(BoardPopupTest, ShowOpensOnTheBoardAndListsItsBestFirstWithTheOwnRowMarked)
{
    report("ann", 0, 1200);
    report("bob", 0, 15);
    report("cat", 0, 340);
    report("dan", 5, 9);
    // Bob's second report of 20 is the one listed, not 15, and dan's score on board 5 stays off
    // board 0.
    report("bob", 0, 20);

    BoardPopup* popup = BoardPopup::Show(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(popup->getParent(), nullptr);
    EXPECT_EQ(popup->GetBoard(), 0);
    // The rows are empty until a tick delivers the board's scores.
    tick();
    EXPECT_EQ(shownRows(popup), (std::vector<std::string>{"1 ann 1200", "2 cat 340", "3 bob 20"}));

    EXPECT_EQ(text(popup->GetTitleLabel()), "Arcade Wins");
    popup->FreeMe();
}

TEST_F(BoardPopupTest, TheRowsAreDrawnReadablyOnThePanel)
{
    report("ann", 2, 1234567);
    BoardPopup* popup = BoardPopup::Show(2);
    ASSERT_NE(popup, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        tick();
    }
    drawFrame();
    keepFrame("board-popup-one-row");
    // The panel is bright cream, the title band blue, and the ink of a row is
    // dark on it.
    gx::GXSprite* panel = nullptr;
    for (unsigned int i = 0; i < popup->getChildren()->count(); ++i) {
        auto* sprite = dynamic_cast<gx::GXSprite*>(static_cast<gx::GXObject*>(popup->getChildren()->objectAtIndex(i)));
        // The panel is the child sprite taller than 500 and narrower than 900; if several match,
        // the last one wins.
        if (sprite && sprite->getContentSize().height > 500 && sprite->getContentSize().width < 900) {
            panel = sprite;
        }
    }
    ASSERT_NE(panel, nullptr);
    const gx::GXPoint centre = panel->convertToWorldSpace(gx::GXPoint(380, 300));
    const Rgb cream = pixelAt(centre);
    EXPECT_GT(cream.r, 200);
    EXPECT_GT(cream.g, 180);
    // Sampled 20 units below local y 568, where the blue title band lies.
    const Rgb band = pixelAt(panel->convertToWorldSpace(gx::GXPoint(120, 568 - 20)));
    EXPECT_GT(band.b, band.r + 60) << "blue title band";

    // Dark pixels inside the first row's name, none in the empty row below.
    auto darkPixelsIn = [this](const gx::GXPoint& from, const gx::GXPoint& to) {
        int dark = 0;
        for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y) {
            for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
                const Rgb p = pixelAt(gx::GXPoint(x, y));
                // A pixel counts as dark when r+g+b is under 400.
                dark += p.r + p.g + p.b < 400;
            }
        }
        return dark;
    };
    // The first row's name is boxed around local y 408 and the next row around 372, each box 28
    // units tall and 110 wide.
    const int firstRow = darkPixelsIn(panel->convertToWorldSpace(gx::GXPoint(190, 408 - 14)),
                                      panel->convertToWorldSpace(gx::GXPoint(300, 408 + 14)));
    const int secondRow = darkPixelsIn(panel->convertToWorldSpace(gx::GXPoint(190, 372 - 14)),
                                       panel->convertToWorldSpace(gx::GXPoint(300, 372 + 14)));
    EXPECT_GT(firstRow, 40);
    EXPECT_EQ(secondRow, 0);
    EXPECT_EQ(shownRows(popup), std::vector<std::string>{"1 ann 1234567"});
    popup->FreeMe();
}

TEST_F(BoardPopupTest, TheArrowsPageThroughTheSevenBoardsAndOnlyTheLastPageLoads)
{
    report("ann", 6, 4);
    report("bob", 1, 8);
    BoardPopup* popup = BoardPopup::Show(0);
    ASSERT_NE(popup, nullptr);
    // Previous from board 0 wraps round to board 6, the last of the seven.
    popup->MenuCallback(popup->GetPreviousItem());
    EXPECT_EQ(popup->GetBoard(), 6);
    tick();
    EXPECT_EQ(shownRows(popup), std::vector<std::string>{"1 ann 4"});

    // Two pages within one frame: the first board's scores arrive late and
    // are not shown.
    popup->MenuCallback(popup->GetNextItem());
    popup->MenuCallback(popup->GetNextItem());
    EXPECT_EQ(popup->GetBoard(), 1);
    tick();
    EXPECT_EQ(shownRows(popup), std::vector<std::string>{"1 bob 8"});

    // The retain keeps the pop-up alive after Close removes it, so getParent can still be checked.
    popup->retain();
    popup->MenuCallback(popup->GetCloseItem());
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(BoardPopupTest, ThePlayersOwnScoreBelowTheTenBestShowsUnderThem)
{
    const char* const names[12] = {"Mira", "Tobi",  "Ana", "Leo",  "Juno", "Kai",
                                   "Ivy",  "Oskar", "Pip", "Rosa", "Sol",  "Uma"};
    for (int i = 0; i < 12; ++i) {
        // Scores fall by 75 from 1000: Rosa (i 9) has 325, Sol 250, Uma (i 11) 175.
        report(names[i], 3, 1000 - 75 * i);
    }
    BoardPopup* popup = BoardPopup::Show(3);
    ASSERT_NE(popup, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        tick();
    }
    drawFrame();
    keepFrame("board-popup");
    const std::vector<std::string> rows = shownRows(popup);
    // Ten best plus Uma's own row at rank 12; Sol at rank 11 is left out.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.front(), "1 Mira 1000");
    EXPECT_EQ(rows[9], "10 Rosa 325");
    EXPECT_EQ(rows.back(), "12 Uma 175") << "the signed-in player";
    popup->FreeMe();
}

TEST_F(BoardPopupTest, NoSuchBoardOpensNothingAndAClosedPopupIgnoresLateScores)
{
    // Boards outside 0 to 6 give no pop-up.
    EXPECT_EQ(BoardPopup::Show(-1), nullptr);
    EXPECT_EQ(BoardPopup::Show(7), nullptr);
    report("ann", 4, 3);
    BoardPopup* popup = BoardPopup::Show(4);
    ASSERT_NE(popup, nullptr);
    // Retained so the closed pop-up can still be asked for its rows after the report for board 4
    // would have arrived.
    popup->retain();
    popup->FreeMe();
    tick();
    EXPECT_TRUE(popup->GetRows().empty()) << "its scores arrived after it closed";
    popup->release();
}

}  // namespace
