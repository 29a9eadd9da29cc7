/*
 * Tests the how-to pages that the options pop-up opens over the main menu. SetUp builds the menu,
 * adds the options at z 16, calls HowToCallback with no sender and finds the HowTo child. Pages
 * are turned by tapping the next and previous buttons, or by swipes fed to the shared GL view as a
 * touch that begins and ends. Results are read through the current page index, the recorded
 * sounds, and loadedPages(), the pages whose getPage() is not null.
 */
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/screens/HowTo.h"
#include "game/screens/Option.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The pages as the options pop-up opens them over the main menu.
class HowToTest : public ScreensTest {
protected:
    // The two 0.6 s ticks let the options and then the pages finish appearing before tests read
    // the dimmer or the buttons. Clearing sounds afterwards drops the opening ones from the
    // counts.
    void SetUp() override
    {
        ScreensTest::SetUp();
        KZMainLayer* layer = runMenu();
        ASSERT_NE(layer, nullptr);
        m_pOption = Option::create();
        m_pOption->MakeInitialPos();
        layer->addChild(m_pOption, 16);
        tickFor(0.6f);
        m_pOption->HowToCallback(nullptr);
        m_pHowTo = childOf<HowTo>(m_pOption);
        ASSERT_NE(m_pHowTo, nullptr);
        tickFor(0.6f);
        m_sounds.clear();
    }

    // A swipe in GL points, the unit the pages measure it in: the test
    // host's view is 1024 by 768 points, y downwards.
    static void swipe(float fromX, float toX)
    {
        // One touch id at a fixed y of 400 begins at fromX and ends at toX with no move between.
        // Only the distance between begin and end reaches the pages.
        int ids[] = {1};
        float xs[] = {fromX};
        float ys[] = {400};
        gx::GXEGLView* view = gx::GXEGLView::sharedOpenGLView();
        view->handleTouchesBegin(1, ids, xs, ys);
        xs[0] = toX;
        view->handleTouchesEnd(1, ids, xs, ys);
    }
    void pressNext() { tapNode(m_pHowTo->getNextButton()); }
    // A page counts as loaded while getPage() returns non-null for it.
    std::vector<int> loadedPages() const
    {
        std::vector<int> loaded;
        for (int page = 0; page < HowTo::kPages; ++page) {
            if (m_pHowTo->getPage(page)) {
                loaded.push_back(page);
            }
        }
        return loaded;
    }
    long count(const char* sound) const { return std::count(m_sounds.begin(), m_sounds.end(), sound); }

    Option* m_pOption = nullptr;
    HowTo* m_pHowTo = nullptr;
};

TEST_F(HowToTest, OpensOverTheOptionsOnTheFirstPage)
{
    EXPECT_EQ(m_pHowTo->getZOrder(), 16);
    EXPECT_EQ(m_pHowTo->getCurrentPage(), 0);
    EXPECT_EQ(m_pHowTo->getDimmer()->getOpacity(), 200) << "the screen dims once the pages are in";
    EXPECT_FALSE(m_pHowTo->getPreviousButton()->isVisible());
    EXPECT_TRUE(m_pHowTo->getNextButton()->isVisible());
    EXPECT_EQ(loadedPages(), std::vector<int>{0});
}

// The arrow walks every page; each step slides for 0.2 s with the page
// sound and the button's; the pages far behind are let go.
TEST_F(HowToTest, TheNextArrowWalksToTheLastPageKeepingAtMostThreeLoaded)
{
    // This loop makes kPages - 1 presses, seven as the sound counts below expect, each followed by
    // 0.3 s, longer than the 0.2 s slide.
    for (int page = 1; page < HowTo::kPages; ++page) {
        SCOPED_TRACE(page);
        pressNext();
        tickFor(0.3f);
        EXPECT_EQ(m_pHowTo->getCurrentPage(), page);
        EXPECT_LE(loadedPages().size(), 3u);
        EXPECT_FALSE(m_pHowTo->getPage(page - 1)->isVisible()) << "the page before has slid away";
    }
    // On the last page only it and the page before stay loaded.
    EXPECT_EQ(loadedPages(), (std::vector<int>{6, 7}));
    EXPECT_FALSE(m_pHowTo->getNextButton()->isVisible());
    EXPECT_TRUE(m_pHowTo->getPreviousButton()->isVisible());
    EXPECT_EQ(count("PageMove.mp3"), 7);
    EXPECT_EQ(count("ButtonMinor.mp3"), 7);
    const gx::GXPoint centre = m_pHowTo->getPage(7)->getPosition();
    EXPECT_FLOAT_EQ(centre.x, 480);
    EXPECT_FLOAT_EQ(centre.y, 320);

    tapNode(m_pHowTo->getPreviousButton());
    tickFor(0.3f);
    EXPECT_EQ(m_pHowTo->getCurrentPage(), 6);
    EXPECT_TRUE(m_pHowTo->getPage(6)->isVisible());
    EXPECT_FLOAT_EQ(m_pHowTo->getPage(6)->getPosition().x, 480) << "back in from the left";
}

// A swipe must travel more than 100 points; right on page 0 and left on
// page 7 there is nowhere to go. A swipe sounds only the page.
TEST_F(HowToTest, ASwipeOfMoreThanAHundredPointsTurnsOnePage)
{
    // Traced in order: 100 points left (600→500) stays on 0, and 101 points (600→499) turns to 1,
    // then to 2. 100 points right stays on 2, 101 points right goes back to 1, and then to 0. At
    // page 0 a further right swipe does nothing, so four turns in all.
    const struct {
        float from, to;
        int page;
    } cases[] = {
        {600, 500, 0}, {600, 499, 1}, {600, 499, 2}, {400, 500, 2}, {400, 501, 1}, {400, 700, 0}, {400, 700, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        swipe(c.from, c.to);
        tickFor(0.3f);
        EXPECT_EQ(m_pHowTo->getCurrentPage(), c.page);
    }
    EXPECT_EQ(count("PageMove.mp3"), 4);
    EXPECT_EQ(count("ButtonMinor.mp3"), 0);
    // From page 0, kPages - 1 presses reach the last page. A 300-point left swipe there has
    // nowhere to go.
    for (int page = 0; page < HowTo::kPages - 1; ++page) {
        pressNext();
        tickFor(0.3f);
    }
    swipe(600, 300);
    tickFor(0.3f);
    EXPECT_EQ(m_pHowTo->getCurrentPage(), 7) << "no page after the last";
}

// The second press and the swipe fall inside the first press's 0.2 s slide, so they play nothing
// and turn nothing. The last press is checked before any tick, because the current page changes
// when the slide starts.
TEST_F(HowToTest, MovesWhileAPageSlidesAreIgnoredWithoutSound)
{
    pressNext();
    m_sounds.clear();
    pressNext();
    swipe(600, 300);
    EXPECT_TRUE(m_sounds.empty());
    tickFor(0.3f);
    EXPECT_EQ(m_pHowTo->getCurrentPage(), 1);
    pressNext();
    EXPECT_EQ(m_pHowTo->getCurrentPage(), 2) << "free again once the slide ended";
}

// Language 8 picks the _ko_ image; 0 and 1 both fall back to _en_. Texture pointers can be
// compared because the shared cache returns the already loaded texture for the same file. FreeMe
// removes each copy before the next case.
TEST_F(HowToTest, ThePagesAreInTheDevicesLanguage)
{
    const struct {
        int language;
        const char* file;
    } cases[] = {{8, "howto_ko_0.png"}, {0, "howto_en_0.png"}, {1, "howto_en_0.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_language = c.language;
        HowTo* howTo = HowTo::create();
        m_pOption->addChild(howTo, 16);
        howTo->MakeInitialPos();
        gx::GXTexture2D* expected = gx::GXTextureCache::sharedTextureCache()->addImage(c.file);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(howTo->getPage(0)->getTexture(), expected);
        howTo->FreeMe();
    }
}

// Retaining keeps the pointer readable after the pages leave their parent. The fade takes between
// 0.2 and 0.4 s, and release balances the retain.
TEST_F(HowToTest, TheExitButtonFadesAndClosesThePages)
{
    m_pHowTo->retain();
    gx::GXNode* exit = static_cast<gx::GXNode*>(m_pHowTo->getExitMenu()->getChildren()->objectAtIndex(0));
    tapNode(exit);
    EXPECT_EQ(count("ButtonSub.mp3"), 1);
    tickFor(0.2f);
    EXPECT_EQ(m_pHowTo->getParent(), m_pOption) << "still fading";
    tickFor(0.2f);
    EXPECT_EQ(m_pHowTo->getParent(), nullptr);
    EXPECT_EQ(m_pHowTo->getDimmer()->getOpacity(), 0);
    m_pHowTo->release();
    EXPECT_EQ(childOf<HowTo>(m_pOption), nullptr);
}

// What a child sees: the page's blue title bar and cream card over the dimmed
// menu, the orange next arrow beside it, no previous arrow.
TEST_F(HowToTest, APageShowsItsCardAndTheNextArrow)
{
    // Points sampled from the drawn frame are the title bar, the card, the next arrow and the spot
    // where a previous arrow would be. A sum below 270 there means only the dimmed menu shows.
    keepFrame("howto-page-0");
    drawFrame();
    const Rgb title = pixelAt(200, 540);
    EXPECT_GT(title.b, 200);
    EXPECT_LT(title.r, 200);
    const Rgb card = pixelAt(200, 110);
    EXPECT_GT(card.r, 230);
    EXPECT_GT(card.g, 210);
    const Rgb next = pixelAt(915, 271);
    EXPECT_GT(next.r, 200);
    EXPECT_GT(next.g, 100);
    EXPECT_LT(next.b, 100);
    const Rgb previous = pixelAt(45, 271);
    EXPECT_LT(previous.r + previous.g + previous.b, 3 * 90) << "the dimmed menu, no arrow";
}

}  // namespace
