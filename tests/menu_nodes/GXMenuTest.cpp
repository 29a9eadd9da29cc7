#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/menu_nodes/GXMenu.h"
#include "engine/menu_nodes/GXMenuItemSprite.h"
#include "tests/director/DirectorFixture.h"

namespace gx::test {
namespace {

// A plain coloured box to show as an item's image.
GXLayerColor* box(const _gxColor3B& colour, float width, float height)
{
    auto* layer = new GXLayerColor();
    layer->initWithColor({colour.r, colour.g, colour.b, 255}, width, height);
    layer->autorelease();
    return layer;
}

// Counts the activations it receives, by item, and can run an extra step
// inside the handler.
class Receiver : public GXObject {
public:
    void pressed(GXObject* sender)
    {
        activations.push_back(static_cast<GXMenuItem*>(sender));
        if (whilePressed) {
            whilePressed(static_cast<GXMenuItem*>(sender));
        }
    }

    std::vector<GXMenuItem*> activations;
    std::function<void(GXMenuItem*)> whilePressed;
};

class MenuTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_pDirector->setProjection(kGXDirectorProjection2D);
        m_pScene = GXScene::create();
        m_pDirector->runWithScene(m_pScene);
        tick();
    }

    // A 100 x 40 button, red normally, green selected, grey disabled.
    GXMenuItemSprite* button()
    {
        return GXMenuItemSprite::create(box({255, 0, 0}, 100, 40), box({0, 255, 0}, 100, 40),
                                        box({128, 128, 128}, 100, 40), &m_receiver,
                                        static_cast<GXMenuHandler>(&Receiver::pressed));
    }

    // A menu on the scene holding the items at those positions, in design
    // coordinates (the menu's origin is the window's centre).
    GXMenu* menuWith(std::vector<std::pair<GXMenuItem*, GXPoint>> items)
    {
        GXMenu* menu = GXMenu::create(nullptr);
        for (auto& [item, where] : items) {
            item->setPosition(GXPoint(where.x - 480, where.y - 320));
            menu->addChild(item);
        }
        m_pScene->addChild(menu);
        return menu;
    }

    // Finger 0 through the GL view, at a design point (y upwards).
    void touch(void (GXEGLViewProtocol::*phase)(int, int[], float[], float[]), float x, float y)
    {
        int ids[] = {0};
        float xs[] = {x};
        float ys[] = {640 - y};
        (m_view.*phase)(1, ids, xs, ys);
    }
    void begin(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesBegin, x, y); }
    void move(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesMove, x, y); }
    void end(float x, float y) { touch(&GXEGLViewProtocol::handleTouchesEnd, x, y); }

    Receiver m_receiver;
    GXScene* m_pScene = nullptr;
};

TEST_F(MenuTest, ATouchActivatesTheItemItEndsOn)
{
    GXMenuItemSprite* a = button();
    GXMenuItemSprite* b = button();
    GXMenu* menu = menuWith({{a, {200, 200}}, {b, {400, 200}}});

    begin(200, 200);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getState(), kGXMenuStateTrackingTouch);
    move(400, 210);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    end(400, 210);
    EXPECT_FALSE(b->isSelected());
    EXPECT_EQ(menu->getState(), kGXMenuStateWaiting);
    ASSERT_EQ(m_receiver.activations.size(), 1u);
    EXPECT_EQ(m_receiver.activations[0], b);

    // Off the item and ended elsewhere: nothing.
    begin(200, 200);
    move(200, 300);
    EXPECT_FALSE(a->isSelected());
    end(200, 300);
    EXPECT_EQ(m_receiver.activations.size(), 1u);

    // The edges belong to the item.
    begin(250, 220);
    end(250, 220);
    EXPECT_EQ(m_receiver.activations.size(), 2u);
}

TEST_F(MenuTest, OnlyTouchesThatBeginOnAnEnabledVisibleItemAreClaimed)
{
    GXMenuItemSprite* first = button();
    GXMenuItemSprite* second = button();
    GXMenuItemSprite* off = button();
    off->setEnabled(false);
    GXMenu* menu = menuWith({{first, {200, 200}}, {second, {220, 210}}, {off, {600, 200}}});

    // Of two overlapping items the earlier child wins.
    begin(215, 205);
    EXPECT_EQ(menu->getSelectedItem(), first);
    // A second finger is not claimed while the first is tracked: its end
    // never reaches the menu.
    int ids[] = {1};
    float xs[] = {215};
    float ys[] = {640 - 205};
    m_view.handleTouchesBegin(1, ids, xs, ys);
    EXPECT_EQ(menu->getSelectedItem(), first);
    end(215, 205);
    m_view.handleTouchesEnd(1, ids, xs, ys);

    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> undo;
        float x, y;
    };
    const Case cases[] = {
        {"a disabled item", [] {}, [] {}, 600, 200},
        {"outside every item", [] {}, [] {}, 800, 500},
        {"a disabled menu", [menu] { menu->setEnabled(false); }, [menu] { menu->setEnabled(true); }, 200, 200},
        {"an invisible menu", [menu] { menu->setVisible(false); }, [menu] { menu->setVisible(true); }, 200, 200},
        {"an invisible item", [first] { first->setVisible(false); }, [first] { first->setVisible(true); }, 160,
         185},
        {"an invisible ancestor", [this] { m_pScene->setVisible(false); }, [this] { m_pScene->setVisible(true); },
         200, 200},
    };
    for (const Case& c : cases) {
        c.setUp();
        begin(c.x, c.y);
        EXPECT_EQ(menu->getState(), kGXMenuStateWaiting) << c.what;
        end(c.x, c.y);
        c.undo();
    }
    EXPECT_EQ(m_receiver.activations.size(), 1u);
}

TEST_F(MenuTest, OutOfOrderTouchEventsStop)
{
    GXMenu* menu = menuWith({{button(), {200, 200}}});
    EXPECT_DEATH(menu->gxTouchMoved(nullptr, nullptr), "\\[Menu gxTouchMoved\\] -- invalid state");
    EXPECT_DEATH(menu->gxTouchEnded(nullptr, nullptr), "\\[Menu gxTouchEnded\\] -- invalid state");
    EXPECT_DEATH(menu->gxTouchCancelled(nullptr, nullptr), "\\[Menu gxTouchCancelled\\] -- invalid state");
}

TEST_F(MenuTest, CreationOrdersItemsAndAcceptsOnlyItems)
{
    GXMenu* empty = GXMenu::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ(empty->getTouchPriority(), kGXMenuHandlerPriority);
    EXPECT_EQ(empty->getPosition().x, 480);
    EXPECT_EQ(empty->getContentSize().height, 640);

    GXMenuItemSprite* items[] = {button(), button(), button()};
    GXMenu* menu = GXMenu::create(items[0], items[1], items[2], nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(menu->getChildren()->objectAtIndex(i), items[i]);
        EXPECT_EQ(items[i]->getZOrder(), i);
    }
    EXPECT_DEATH(menu->addChild(GXNode::create()), "Menu only supports MenuItem objects as children");
    EXPECT_DEATH(menu->removeChild(GXNode::create(), true), "Menu only supports MenuItem objects as children");
}

TEST_F(MenuTest, AlignmentCentresTheItemsOnTheMenu)
{
    GXMenu* menu = GXMenu::create(nullptr);
    const float heights[] = {40, 60, 40};
    for (float height : heights) {
        menu->addChild(GXMenuItemSprite::create(box({255, 0, 0}, 2 * height, height), nullptr, nullptr, nullptr));
    }
    menu->alignItemsVerticallyWithPadding(5);
    const float ys[] = {55, 0, -55};
    for (int i = 0; i < 3; ++i) {
        const GXPoint p = static_cast<GXNode*>(menu->getChildren()->objectAtIndex(i))->getPosition();
        EXPECT_EQ(p.x, 0) << i;
        EXPECT_EQ(p.y, ys[i]) << i;
    }
    menu->alignItemsHorizontallyWithPadding(5);
    const float xs[] = {-105, 0, 105};
    for (int i = 0; i < 3; ++i) {
        const GXPoint p = static_cast<GXNode*>(menu->getChildren()->objectAtIndex(i))->getPosition();
        EXPECT_EQ(p.x, xs[i]) << i;
        EXPECT_EQ(p.y, 0) << i;
    }
    // A scaled item takes its scaled room.
    static_cast<GXNode*>(menu->getChildren()->objectAtIndex(1))->setScale(2);
    menu->alignItemsVertically();
    EXPECT_EQ(static_cast<GXNode*>(menu->getChildren()->objectAtIndex(0))->getPosition().y, 85);

    GXMenu* empty = GXMenu::create(nullptr);
    empty->alignItemsVertically();
    empty->alignItemsHorizontally();
    EXPECT_EQ(empty->getPosition().x, 480);
}

TEST_F(MenuTest, SpriteItemsShowTheImageOfTheirState)
{
    GXLayerColor* normal = box({255, 0, 0}, 100, 40);
    GXLayerColor* pressed = box({0, 255, 0}, 100, 40);
    GXLayerColor* disabled = box({128, 128, 128}, 100, 40);
    GXMenuItemSprite* full = GXMenuItemSprite::create(normal, pressed, disabled, nullptr, nullptr);
    EXPECT_EQ(full->getContentSize().width, 100);
    EXPECT_EQ(normal->getAnchorPoint().x, 0);

    struct Shown {
        bool normal, selected, disabled;
    };
    auto shown = [](GXMenuItemSprite* item) {
        auto visible = [](GXNode* n) { return n && n->isVisible(); };
        return Shown{visible(item->getNormalImage()), visible(item->getSelectedImage()),
                     visible(item->getDisabledImage())};
    };
    auto expect = [](const Shown& s, bool n, bool sel, bool d, const char* what) {
        EXPECT_EQ(s.normal, n) << what;
        EXPECT_EQ(s.selected, sel) << what;
        EXPECT_EQ(s.disabled, d) << what;
    };
    expect(shown(full), true, false, false, "at rest");
    full->selected();
    expect(shown(full), false, true, false, "selected");
    full->unselected();
    expect(shown(full), true, false, false, "unselected");
    full->setEnabled(false);
    expect(shown(full), false, false, true, "disabled");
    full->setEnabled(true);
    expect(shown(full), true, false, false, "enabled again");

    GXMenuItemSprite* plain = GXMenuItemSprite::create(box({255, 0, 0}, 100, 40), nullptr, nullptr, nullptr);
    plain->selected();
    expect(shown(plain), true, false, false, "selected without a selected image");
    plain->setEnabled(false);
    expect(shown(plain), true, false, false, "disabled without a disabled image");

    // The normal image given again in another role, or an image given again
    // in its own, changes nothing.
    full->setSelectedImage(normal);
    EXPECT_EQ(full->getSelectedImage(), pressed);
    full->setSelectedImage(pressed);
    full->setDisabledImage(disabled);
    EXPECT_EQ(full->getChildrenCount(), 3u);

    // A new image takes the old one's place.
    GXLayerColor* wider = box({0, 0, 255}, 120, 50);
    full->setNormalImage(wider);
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(full->getContentSize().width, 120);
    EXPECT_EQ(full->getChildrenCount(), 3u);
}

TEST_F(MenuTest, APressedButtonDrawsItsSelectedImage)
{
    GXTestFramebuffer framebuffer(960, 640);
    menuWith({{button(), {200, 200}}});
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kRed));
    begin(200, 200);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kGreen));
    end(200, 200);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kRed));
}

TEST_F(MenuTest, HandlersMayRemoveTheirItemOrTheMenu)
{
    struct Case {
        const char* what;
        std::function<void(GXMenu*, GXMenuItem*)> whilePressed;
    };
    const Case cases[] = {
        {"the item removes itself", [](GXMenu*, GXMenuItem* item) { item->removeFromParentAndCleanup(true); }},
        {"the menu is rebuilt",
         [this](GXMenu* menu, GXMenuItem*) {
             menu->removeAllChildrenWithCleanup(true);
             menu->addChild(button());
         }},
        {"the menu is removed", [](GXMenu* menu, GXMenuItem*) { menu->removeFromParentAndCleanup(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GXMenu* menu = menuWith({{button(), {200, 200}}});
        // Drained, so that the menu's children array and the scene hold the
        // only references the handler takes away.
        tick();
        m_receiver.whilePressed = [&c, menu](GXMenuItem* sender) { c.whilePressed(menu, sender); };
        begin(200, 200);
        end(200, 200);
        m_receiver.whilePressed = nullptr;
        tick();
        EXPECT_EQ(m_receiver.activations.size(), 1u);
        m_receiver.activations.clear();
        m_pScene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(MenuTest, AnItemRemovedDuringATouchIsForgotten)
{
    GXMenuItemSprite* a = button();
    GXMenuItemSprite* b = button();
    GXMenu* menu = menuWith({{a, {200, 200}}, {b, {400, 200}}});
    begin(200, 200);
    menu->removeAllChildrenWithCleanup(true);
    tick();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    move(400, 200);
    end(400, 200);
    EXPECT_TRUE(m_receiver.activations.empty());

    // The menu leaving the stage mid-touch lets its item go too.
    GXMenuItemSprite* c = button();
    menu->addChild(c);
    c->setPosition(GXPoint(-280, -120));
    begin(200, 200);
    EXPECT_TRUE(c->isSelected());
    menu->retain();
    menu->removeFromParentAndCleanup(true);
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(menu->getState(), kGXMenuStateWaiting);
    menu->release();
}

}  // namespace
}  // namespace gx::test
