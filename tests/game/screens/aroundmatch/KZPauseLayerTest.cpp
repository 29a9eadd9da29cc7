/*
 * Tests of the pause overlay over a match fixture, covering time scale, which buttons show, the
 * pages and options opened over the panel, the confirm box, the touch bindings, the layout and
 * what stays cached after leaving. open creates a KZPauseLayer, attaches it to the fixture layer
 * at z order 16 and only then calls MakeInitialPos. tapAt feeds one finger's touch begin and end
 * through the GL view, flipping y because touches count from the top of the 640-high window.
 * worldBox and centreOf turn a node into a world rectangle and its centre for hit and layout
 * checks, and boxOf and sceneHolds find a MessageBox or a screen layer through childOf.
 */
#include "game/screens/KZPauseLayer.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/GXScheduler.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "engine/platform/GXApplicationProtocol.h"
#include "engine/platform/GXTouchBindings.h"
#include "engine/platform/linux/GXEGLView.h"
#include "engine/sprite_nodes/GXAnimationCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTextureCache.h"
#include "game/match/KZPlayLayer.h"
#include "game/screens/HowTo.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/KZSelectLayer.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "game/screens/ScreenHelpers.h"
#include "game/shell/HC.h"
#include "game/shell/KZUtils.h"
#include "tests/game/match/OverlayFixture.h"
#include "tests/harness/GXChildOf.h"
#include "tests/harness/GXKeyPress.h"

namespace {

using gx::test::childOf;

class KZPauseLayerTest : public MatchOverlayTest {
protected:
    KZPauseLayer* open()
    {
        KZPauseLayer* pause = KZPauseLayer::create();
        EXPECT_NE(pause, nullptr);
        m_pLayer->addChild(pause, 16);
        pause->MakeInitialPos();
        return pause;
    }
    void pressKey(SDL_Keycode key) { gx::test::pressKey(s_pView, key); }
    gx::GXScheduler* scheduler() { return m_pDirector->getScheduler(); }
    // A finger's tap at a design point (the window is the design's size).
    void tapAt(gx::GXPoint point)
    {
        // One finger, id 1, for both halves of the tap.
        int ids[] = {1};
        float xs[] = {point.x};
        // Design y counts from the bottom, touch y from the top; for example design y 600 becomes
        // touch y 40.
        float ys[] = {640.0f - point.y};
        gx::GXEGLView::sharedOpenGLView()->handleTouchesBegin(1, ids, xs, ys);
        // A tick after each half lets the begin and the end reach the nodes on separate frames.
        tick();
        gx::GXEGLView::sharedOpenGLView()->handleTouchesEnd(1, ids, xs, ys);
        tick();
    }
    static gx::GXRect worldBox(gx::GXNode* node)
    {
        const gx::GXSize size = node->getContentSize();
        // The two corners come from the origin and the content size converted to world space; with
        // a negative scale the width or height comes out negative.
        const gx::GXPoint low = node->convertToWorldSpace(gx::GXPoint(0, 0));
        const gx::GXPoint high = node->convertToWorldSpace(gx::GXPoint(size.width, size.height));
        return gx::GXRect(low.x, low.y, high.x - low.x, high.y - low.y);
    }
    static gx::GXPoint centreOf(gx::GXNode* node)
    {
        const gx::GXRect box = worldBox(node);
        return gx::GXPoint(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }
    static bool overlap(const gx::GXRect& a, const gx::GXRect& b)
    {
        // Strict comparisons, so rectangles that only share an edge do not count as overlapping; a
        // box ending at x 100 and one starting at x 100 pass.
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    }
    static MessageBox* boxOf(KZPauseLayer* pause) { return childOf<MessageBox>(pause); }
    // Whether the running scene (past its fade) holds a layer of that kind.
    template <typename T>
    bool sceneHolds()
    {
        return childOf<T>(m_pDirector->getRunningScene()) != nullptr;
    }
};

TEST_F(KZPauseLayerTest, NormalSpeedWhileUpAndTheOldSpeedAfterResume)
{
    // A slow time scale set before opening, to see the overlay switch to 1 and resume bring 0.2
    // back.
    scheduler()->setTimeScale(0.2f);
    KZPauseLayer* pause = open();
    EXPECT_EQ(scheduler()->getTimeScale(), 1.0f);
    advance(0.6f);
    EXPECT_EQ(pause->panelSprite->getOpacity(), 255) << "the panel fades in at normal speed";
    EXPECT_EQ(pause->dimSprite->getOpacity(), 150);
    // Keeps the layer alive after it removes itself, so getParent can still be read; released at
    // the end.
    pause->retain();
    pause->MenuCallback(pause->resumeItem);
    // busy stays set through the closing fade.
    EXPECT_TRUE(pause->busy);
    advance(0.3f);
    EXPECT_EQ(pause->getParent(), nullptr) << "the overlay closes after its fade";
    EXPECT_EQ(scheduler()->getTimeScale(), 0.2f);
    pause->release();
}

TEST_F(KZPauseLayerTest, TheButtonsThatExistAndWhereThePanelMenuSits)
{
    for (int network : {0, 1}) {
        m_pGameInfo->m_nNetworkGame = network;
        KZPauseLayer* pause = open();
        const gx::GXSize panel = pause->panelSprite->getContentSize();
        EXPECT_EQ(pause->menuItems[0]->isVisible(), network == 0) << "no give up in a network match";
        // The menu sits at the panel height divided by 2.17 in a network match or 2.47 otherwise;
        // a panel 494 high puts it at 200 without network.
        EXPECT_FLOAT_EQ(pause->itemMenu->getPositionY(), panel.height / (network ? 2.17f : 2.47f));
        EXPECT_TRUE(pause->menuItems[1]->isVisible());
        EXPECT_TRUE(pause->menuItems[2]->isVisible());
        EXPECT_TRUE(pause->menuItems[3]->isVisible());
        // Removed each round so the next open starts from a fresh layer.
        pause->removeFromParentAndCleanup(true);
    }
    // Restored so later tests run as a match on one device.
    m_pGameInfo->m_nNetworkGame = 0;
}

// The pages open over the panel, which stays up behind them and is still
// live once they close.
TEST_F(KZPauseLayerTest, HowToPlayOpensThePagesOverThePanel)
{
    KZPauseLayer* pause = open();
    advance(0.6f);
    pause->MenuCallback(pause->menuItems[2]);
    HowTo* pages = nullptr;
    // Every child is scanned and the last HowTo found is kept.
    for (unsigned int i = 0; i < pause->getChildren()->count(); ++i) {
        if (auto* child = dynamic_cast<HowTo*>(static_cast<gx::GXObject*>(pause->getChildren()->objectAtIndex(i)))) {
            pages = child;
        }
    }
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getZOrder(), 16);
    const gx::GXPoint origin = pages->convertToWorldSpace(gx::GXPoint(0, 0));
    EXPECT_NEAR(origin.x, 0, 0.01f) << "the pages cover the screen";
    EXPECT_NEAR(origin.y, 0, 0.01f);
    // Opening the pages does not set busy, unlike the confirm box.
    EXPECT_FALSE(pause->busy);
    pages->retain();
    // Closes the pages as their exit button would; the retain keeps them readable after removal.
    pages->ExitCallback(nullptr);
    advance(0.4f);
    EXPECT_EQ(pages->getParent(), nullptr) << "closed";
    pages->release();
    // The panel is still attached to the fixture layer once the pages are gone.
    EXPECT_EQ(pause->getParent(), m_pLayer);
}

// Give up and home ask first: "no" leaves the match as it was, a second tap
// while the box is up does nothing, and "yes" leaves for the screen the mode
// names at normal speed.
TEST_F(KZPauseLayerTest, GiveUpAndHomeAskBeforeLeaving)
{
    // Item 0 is give up and item 3 is home; give up from mode 0 lands on the character selection,
    // every other case on the main menu.
    const struct {
        int item;
        int mode;
        bool toSelection;
    } cases[] = {{0, 0, true}, {0, 4, false}, {0, 5, false}, {3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " mode " << c.mode);
        m_pGameInfo->m_nGameMode = c.mode;
        // A non-zero count, to see "no" keep it and "yes" clear it.
        m_pGameInfo->m_nMatchCount = 3;
        // Slow time before opening, to check that leaving restores normal speed.
        scheduler()->setTimeScale(0.2f);
        KZPauseLayer* pause = open();
        advance(0.6f);
        tapAt(centreOf(pause->menuItems[c.item]));
        MessageBox* box = boxOf(pause);
        ASSERT_NE(box, nullptr) << "a question first";
        EXPECT_TRUE(pause->busy);
        // The question names the place the player lands on, in either language.
        const int question = c.toSelection ? 39 : 0;
        EXPECT_STREQ(box->getTitle(), GameMessage(question, false)->getCString());
        EXPECT_STREQ(box->getText(), GameMessage(question, true)->getCString());
        const struct {
            int language;
            const char* selection;
            const char* menu;
        } words[] = {{0, "character selection", "main menu"},
                     {static_cast<int>(gx::kLanguageKorean), "캐릭터 선택", "메인 메뉴"}};
        // The body must name the right place and not the other one, in English and in Korean.
        for (const auto& w : words) {
            g_language = w.language;
            const std::string text = GameMessage(question, true)->getCString();
            EXPECT_NE(text.find(c.toSelection ? w.selection : w.menu), std::string::npos) << text;
            EXPECT_EQ(text.find(c.toSelection ? w.menu : w.selection), std::string::npos) << text;
        }
        // Back to the default language before the box is used further.
        g_language = 0;
        pause->MenuCallback(pause->resumeItem);
        advance(0.5f);
        EXPECT_EQ(pause->getParent(), m_pLayer) << "resume is ignored while the box is up";

        // "No" is tapped through its on-screen centre, as a player would.
        tapAt(centreOf(box->getCancelItem()));
        advance(0.5f);
        EXPECT_EQ(boxOf(pause), nullptr);
        EXPECT_FALSE(pause->busy) << "no: back to the panel";
        EXPECT_EQ(m_pDirector->getRunningScene(), m_pScene);
        EXPECT_EQ(m_pGameInfo->m_nMatchCount, 3);

        // A second round of the same button, this time answered "yes".
        tapAt(centreOf(pause->menuItems[c.item]));
        box = boxOf(pause);
        ASSERT_NE(box, nullptr);
        tapAt(centreOf(box->getAcceptItem()));
        advance(0.5f);
        EXPECT_EQ(scheduler()->getTimeScale(), 1.0f);
        EXPECT_EQ(m_pGameInfo->m_nMatchCount, 0) << "the run ends";
        ASSERT_NE(m_pDirector->getRunningScene(), m_pScene);
        EXPECT_EQ(sceneHolds<KZSelectLayer>(), c.toSelection);
        EXPECT_EQ(sceneHolds<KZMainLayer>(), !c.toSelection);
        // Leaving replaced the running scene, so a fresh scene and layer are made and run before
        // the next case opens the overlay.
        m_pScene = gx::GXScene::create();
        m_pLayer = gx::gxCreate<gx::GXLayer>([](gx::GXLayer* layer) { return layer->init(); });
        m_pScene->addChild(m_pLayer);
        m_pDirector->replaceScene(m_pScene);
        advance(0.3f);
    }
    // Restored so later tests start in mode 0.
    m_pGameInfo->m_nGameMode = 0;
}

TEST_F(KZPauseLayerTest, ThePauseKeyResumesWhileTheOverlayIsUpAndTheMatchKeysComeBack)
{
    gx::GXTouchBindings* bindings = gx::GXTouchBindings::sharedBindings();
    // Cleared first so only the two controls published here exist.
    bindings->clear();
    bindings->publish(gx::GXTouchControl::kWalkLeft, gx::GXPoint(100, 100));
    bindings->publish(gx::GXTouchControl::kPause, gx::GXPoint(480, 600));
    KZPauseLayer* pause = open();
    // Opening the overlay withdraws the walk control.
    EXPECT_FALSE(bindings->has(gx::GXTouchControl::kWalkLeft)) << "nothing is pressed under the overlay";
    advance(0.5f);
    pause->retain();
    pressKey(SDLK_p);
    advance(0.3f);
    EXPECT_EQ(pause->getParent(), nullptr) << "P pressed the resume button";
    pause->release();
    // Once the overlay is gone the walk control is back, and the pause control keeps its point.
    EXPECT_TRUE(bindings->has(gx::GXTouchControl::kWalkLeft));
    EXPECT_EQ(bindings->pointOf(gx::GXTouchControl::kPause).y, 600);
    // Cleared again so other tests start with no bindings.
    bindings->clear();
}

// Every button on screen and the four of the panel on it, no two touchable
// ones over each other, with and without the give-up button; the box that
// asks stands on the screen in both languages. The pictures are kept.
TEST_F(KZPauseLayerTest, EveryButtonIsOnScreenAndNoneCoversAnother)
{
    // Inclusive bounds, so a button flush with the panel's edge still counts as inside.
    const auto inside = [](const gx::GXRect& inner, const gx::GXRect& outer) {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
               inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    };
    const gx::GXRect screen(0, 0, 960, 640);
    for (int network : {0, 1}) {
        SCOPED_TRACE(network ? "network match" : "match on one device");
        m_pGameInfo->m_nNetworkGame = network;
        KZPauseLayer* pause = open();
        advance(0.6f);
        const gx::GXRect panel = worldBox(pause->panelSprite);
        EXPECT_TRUE(inside(panel, screen));
        // Resume is checked against the screen, the four panel buttons against the panel.
        std::vector<gx::GXRect> controls{worldBox(pause->resumeItem)};
        EXPECT_TRUE(inside(controls[0], screen)) << "resume";
        for (int i = 0; i < 4; ++i) {
            if (pause->menuItems[i]->isVisible()) {
                controls.push_back(worldBox(pause->menuItems[i]));
                EXPECT_TRUE(inside(controls.back(), panel)) << "button " << i;
            }
        }
        // Four without the give-up button in a network match, five otherwise.
        EXPECT_EQ(controls.size(), network ? 4u : 5u);
        // Each pair is compared once.
        for (size_t a = 0; a < controls.size(); ++a) {
            for (size_t b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(overlap(controls[a], controls[b])) << a << " and " << b;
            }
        }
        const std::vector<uint8_t> frame = drawFrame();
        keepPicture(frame, network ? "pause-layer-network.png" : "pause-layer.png");
        // Samples the frame at the panel's position; channels 0 to 2 are summed and must exceed
        // 150.
        const gx::GXPoint middle = pause->panelSprite->getPosition();
        const int x = static_cast<int>(middle.x);
        const int y = static_cast<int>(middle.y);
        EXPECT_GT(pixel(frame, x, y, 0) + pixel(frame, x, y, 1) + pixel(frame, x, y, 2), 150)
            << "the panel shows over the dimmed court";
        pause->removeFromParentAndCleanup(true);
    }
    m_pGameInfo->m_nNetworkGame = 0;
    for (int language : {0, static_cast<int>(gx::kLanguageKorean)}) {
        g_language = language;
        KZPauseLayer* pause = open();
        advance(0.6f);
        // Home is pressed through the callback, since only the box's layout is measured here.
        pause->MenuCallback(pause->menuItems[3]);
        advance(0.5f);
        MessageBox* box = boxOf(pause);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(inside(worldBox(box->getPanel()), screen));
        EXPECT_FALSE(overlap(worldBox(box->getAcceptItem()), worldBox(box->getCancelItem())));
        keepPicture(drawFrame(), language ? "pause-layer-ask-ko.png" : "pause-layer-ask-en.png");
        pause->removeFromParentAndCleanup(true);
    }
    g_language = 0;
}

// In a match: the pause button, the options, a switched sound, and back to
// the match with the switch saved.
TEST_F(KZPauseLayerTest, OptionsChangeTheSoundMidMatchAndTheMatchGoesOn)
{
    KZUserInfo* user = KZUserInfo::sharedInstance();
    // Option 1 holds the effects switch; it and g_effectOn both start on and are set back at the
    // end.
    user->UpdateUserOption(1, 1);
    g_effectOn = true;
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    advance(3.0f);
    // A dead ball, which lets resume hand touch back to the match at once.
    m_pGameInfo->m_bRallyOver = true;
    // The pause button stands centred on its menu's position.
    tapAt(match->pauseMenu->getPosition());
    KZPauseLayer* pause = childOf<KZPauseLayer>(match);
    ASSERT_NE(pause, nullptr) << "the pause button opens the panel";
    advance(0.6f);
    tapAt(centreOf(pause->menuItems[1]));
    Option* option = childOf<Option>(pause);
    ASSERT_NE(option, nullptr) << "the options open over the panel";
    // optionsShown is set while the options are over the panel.
    EXPECT_TRUE(pause->optionsShown);
    advance(0.6f);
    // The first of the pair is the touchable switch.
    tapAt(centreOf(option->getPair(Option::kEffects).first));
    EXPECT_FALSE(g_effectOn);
    // A fresh KZUserInfo, apart from the shared one, shows the value already stored; it is
    // released here.
    KZUserInfo* saved = KZUserInfo::create();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getUserOption(1), 0) << "saved at once";
    saved->release();
    // Touch stays off the match while the overlays are up.
    EXPECT_FALSE(match->isTouchEnabled()) << "the match still stands";
    option->retain();
    option->ExitCallback(nullptr);
    advance(0.6f);
    EXPECT_EQ(option->getParent(), nullptr);
    option->release();
    tapAt(centreOf(pause->resumeItem));
    advance(0.5f);
    EXPECT_EQ(childOf<KZPauseLayer>(match), nullptr);
    // Closing the overlay clears the match's pauseShown flag.
    EXPECT_FALSE(match->pauseShown);
    EXPECT_TRUE(match->isTouchEnabled()) << "a dead ball resumes at once";
    user->UpdateUserOption(1, 1);
    g_effectOn = true;
}

// Home from the pause panel takes the whole match away: once a memory
// warning has run, the stage's sheet is no longer held, while the game-wide
// effects stay cached.
TEST_F(KZPauseLayerTest, AfterHomeAMemoryWarningFreesTheStageSheet)
{
    // The match set up here uses Stage2.png, as asserted below.
    setMatch(0, 1, 2);
    KZPlayLayer* match = startMatch();
    ASSERT_NE(match, nullptr);
    advance(2.0f);
    gx::GXTextureCache* textures = gx::GXTextureCache::sharedTextureCache();
    ASSERT_NE(textures->textureForKey("Stage2.png"), nullptr) << "the stage's sheet is in use";
    tapAt(match->pauseMenu->getPosition());
    KZPauseLayer* pause = childOf<KZPauseLayer>(match);
    ASSERT_NE(pause, nullptr);
    advance(0.6f);
    tapAt(centreOf(pause->menuItems[3]));
    MessageBox* box = boxOf(pause);
    ASSERT_NE(box, nullptr);
    tapAt(centreOf(box->getAcceptItem()));
    advance(1.0f);
    ASSERT_TRUE(sceneHolds<KZMainLayer>());
    // Stands in for the memory warning: textures no longer referenced are dropped.
    textures->removeUnusedTextures();
    EXPECT_EQ(textures->textureForKey("Stage2.png"), nullptr);
    // The stage's own animation is gone while the game-wide one stays.
    EXPECT_EQ(gx::GXAnimationCache::sharedAnimationCache()->animationByName("BGE2-Fire1"), nullptr);
    EXPECT_NE(gx::GXAnimationCache::sharedAnimationCache()->animationByName("CE-BoomAir"), nullptr)
        << "the game-wide table stays";
}

}  // namespace
