/*
 * Tests how GXMenu claims touches, which item a lift activates, how it orders and aligns its
 * items, and how it survives items or the menu itself being removed while a touch is active.
 * Touches go through the fixture's begin, move, end and cancel helpers. The witness layer records
 * every touch the menu leaves unclaimed, so an empty or non-empty began list shows whether the
 * menu claimed a touch. The helper childAt reads children in array order, at compares positions
 * exactly, and removeMenus resets the scene between cases so each case starts with only the
 * witness.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/foundation/GXArray.h"
#include "tests/menu_nodes/MenuFixture.h"

namespace gx::test {
namespace {

GXNode* childAt(GXNode* parent, unsigned int index)
{
    return static_cast<GXNode*>(parent->getChildren()->objectAtIndex(index));
}

::testing::AssertionResult at(GXNode* node, float x, float y)
{
    const GXPoint p = node->getPosition();
    // Exact equality is enough because every expected position is a sum of whole or half values
    // that floats represent exactly.
    if (p.x == x && p.y == y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "at (" << p.x << ", " << p.y << "), expected (" << x << ", " << y << ")";
}

// Takes every menu off the scene, leaving the witness.
void removeMenus(GXScene* scene)
{
    // Menus are collected first and removed afterwards, so the scene's children array is not
    // changed while GXARRAY_FOREACH walks it.
    std::vector<GXMenu*> menus;
    GXObject* child = nullptr;
    GXARRAY_FOREACH(scene->getChildren(), child)
    {
        // Only menus match, so the witness layer stays on the scene for the next case.
        if (auto* menu = dynamic_cast<GXMenu*>(child)) {
            menus.push_back(menu);
        }
    }
    for (GXMenu* menu : menus) {
        scene->removeChild(menu, true);
    }
}

TEST_F(MenuTest, TheItemUnderTheFingerWhenItLiftsIsActivated)
{
    GXMenuItemSprite* a = button();
    GXMenuItemSprite* b = button();
    menuWith({{a, {200, 200}}, {b, {400, 200}}});

    // Begun on A, slid onto B and lifted there: B, once.
    begin(200, 200);
    EXPECT_TRUE(a->isSelected());
    // B is centred at (400, 200) and spans 350..450 by 180..220, so (400, 210) is on B and off A.
    move(400, 210);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    end(400, 210);
    EXPECT_FALSE(b->isSelected());
    // The vector holds exactly one entry, B, so A was not also activated when the finger left it.
    EXPECT_EQ(m_receiver.activations, std::vector<GXMenuItem*>{b});

    // Slid off A and lifted elsewhere: A lets go as the finger leaves it.
    m_receiver.activations.clear();
    begin(200, 200);
    move(200, 300);
    EXPECT_FALSE(a->isSelected());
    // This lift is off every item, which is why the empty check below still holds after this
    // touch.
    end(200, 300);
    // Cancelled on A: unselected, not activated.
    begin(200, 200);
    cancel(200, 200);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(m_receiver.activations.empty());

    // The edges belong to the item (A spans 150..250 by 180..220).
    begin(250, 220);
    end(250, 220);
    EXPECT_EQ(m_receiver.activations, std::vector<GXMenuItem*>{a});
    EXPECT_TRUE(m_pWitness->began.empty()) << "every touch began on an item and was the menu's";
}

TEST_F(MenuTest, OnlyATouchBegunOnAnEnabledVisibleItemIsClaimed)
{
    GXMenuItemSprite* first = button();
    GXMenuItemSprite* second = button();
    GXMenuItemSprite* off = button();
    off->setEnabled(false);
    // First spans 150..250 by 180..220 and second spans 170..270 by 190..230, so (215, 205) lies
    // inside both.
    GXMenu* menu = menuWith({{first, {200, 200}}, {second, {220, 210}}, {off, {600, 200}}});

    // Of two overlapping items the earlier child takes the touch.
    begin(215, 205);
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    // A second finger is left to the layers below while the first is tracked.
    begin(215, 205, 1);
    EXPECT_EQ(m_pWitness->began, std::vector<int>{1});
    end(215, 205, 1);
    EXPECT_TRUE(first->isSelected());
    end(215, 205);
    EXPECT_EQ(m_receiver.activations, std::vector<GXMenuItem*>{first});

    struct Case {
        const char* what;
        std::function<void(bool)> set;
        float x, y;
    };
    // Each setter turns its condition on with true and back off with false. Rows where the point
    // alone decides use a no-op setter. (160, 185) lies inside first but outside second, so hiding
    // first leaves no item under the finger.
    const Case cases[] = {
        {"a disabled item", [](bool) {}, 600, 200},
        {"outside every item", [](bool) {}, 800, 500},
        {"a disabled menu", [menu](bool on) { menu->setEnabled(!on); }, 200, 200},
        {"an invisible menu", [menu](bool on) { menu->setVisible(!on); }, 200, 200},
        {"an invisible item", [first](bool on) { first->setVisible(!on); }, 160, 185},
        {"an invisible ancestor", [this](bool on) { m_pScene->setVisible(!on); }, 200, 200},
    };
    for (const Case& c : cases) {
        m_pWitness->began.clear();
        c.set(true);
        begin(c.x, c.y);
        // Finger 0 reaching the witness means the menu did not claim this touch.
        EXPECT_EQ(m_pWitness->began, std::vector<int>{0}) << c.what << ": the touch goes on";
        end(c.x, c.y);
        c.set(false);
    }
    // The single activation is still the one from first; none of the unclaimed touches added to
    // it.
    EXPECT_EQ(m_receiver.activations.size(), 1u);
}

TEST_F(MenuTest, MovesEndsAndCancelsWithoutATrackedTouchStop)
{
    GXMenu* menu = menuWith({{button(), {200, 200}}});
    // No touch has begun, so each call dies with its invalid-state message. The brackets are
    // escaped because the death test's message is a regex.
    EXPECT_DEATH(menu->gxTouchMoved(nullptr, nullptr), "\\[Menu gxTouchMoved\\] -- invalid state");
    EXPECT_DEATH(menu->gxTouchEnded(nullptr, nullptr), "\\[Menu gxTouchEnded\\] -- invalid state");
    EXPECT_DEATH(menu->gxTouchCancelled(nullptr, nullptr), "\\[Menu gxTouchCancelled\\] -- invalid state");
}

TEST_F(MenuTest, CreationOrdersTheItemsAndTakesNothingElse)
{
    GXMenu* empty = GXMenu::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    EXPECT_EQ(empty->getTouchPriority(), -128);
    EXPECT_TRUE(empty->isEnabled());
    // An empty menu is centred on the 960 x 640 view, at (480, 320), and takes the view's size.
    EXPECT_TRUE(at(empty, 480, 320));
    EXPECT_TRUE(empty->getContentSize().equals(GXSize(960, 640)));

    GXMenuItemSprite* items[] = {button(), button(), button()};
    GXMenu* menu = GXMenu::create(items[0], items[1], items[2], nullptr);
    ASSERT_EQ(menu->getChildrenCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(childAt(menu, i), items[i]);
        // Each item's z order equals its creation index, 0, 1 and 2.
        EXPECT_EQ(items[i]->getZOrder(), i);
    }
    // Adding or removing a plain node dies, in both addChild forms and in removeChild.
    EXPECT_DEATH(menu->addChild(GXNode::create()), "Menu only supports MenuItem objects as children");
    EXPECT_DEATH(menu->addChild(GXNode::create(), 4, 7), "Menu only supports MenuItem objects as children");
    EXPECT_DEATH(menu->removeChild(GXNode::create(), true), "Menu only supports MenuItem objects as children");
}

TEST_F(MenuTest, AlignmentCentresTheItemsOnTheMenu)
{
    GXMenu* menu = GXMenu::create(nullptr);
    // The items are 80 x 40, 120 x 60 and 80 x 40.
    for (float height : {40.0f, 60.0f, 40.0f}) {
        menu->addChild(GXMenuItemSprite::create(box({255, 0, 0}, 2 * height, height), nullptr, nullptr, nullptr));
    }
    // Vertically with padding 5 the column is 40+60+40+10 = 150 tall, so the top is at 75 and the
    // first centre is at 75-20 = 55. Horizontally the row is 80+120+80+10 = 290 wide, so the first
    // centre is at -145+40 = -105.
    const struct {
        const char* what;
        std::function<void()> align;
        GXPoint expected[3];
    } cases[] = {
        {"vertically", [menu] { menu->alignItemsVerticallyWithPadding(5); }, {{0, 55}, {0, 0}, {0, -55}}},
        {"horizontally", [menu] { menu->alignItemsHorizontallyWithPadding(5); }, {{-105, 0}, {0, 0}, {105, 0}}},
        {"vertically with the middle item at twice its size",
         [menu] {
             childAt(menu, 1)->setScale(2);
             // Scaled, the middle item is 120 tall, so the column is 40+120+40+10 = 210 and the
             // first centre is at 105-20 = 85, which fits a default padding of 5.
             menu->alignItemsVertically();
         },
         {{0, 85}, {0, 0}, {0, -85}}},
    };
    // All three rows align the same menu in turn; each row overwrites the positions, and the scale
    // set in the third row stays.
    for (const auto& c : cases) {
        c.align();
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_TRUE(at(childAt(menu, i), c.expected[i].x, c.expected[i].y)) << c.what << ", item " << i;
        }
    }

    GXMenu* empty = GXMenu::create(nullptr);
    empty->alignItemsVertically();
    empty->alignItemsHorizontallyWithPadding(5);
    // Aligning an empty menu leaves its position and children untouched.
    EXPECT_TRUE(at(empty, 480, 320));
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

// Handlers that take their own button away, as a screen closing itself does.
TEST_F(MenuTest, AHandlerMayRemoveItsItemOrTheMenuOrRebuildIt)
{
    const struct {
        const char* what;
        std::function<void(GXMenu*, GXMenuItem*)> whilePressed;
    } cases[] = {
        {"the item removes itself", [](GXMenu*, GXMenuItem* item) { item->removeFromParentAndCleanup(true); }},
        {"the menu is rebuilt",
         [this](GXMenu* menu, GXMenuItem*) {
             menu->removeAllChildrenWithCleanup(true);
             menu->addChild(button());
         }},
        {"the menu is removed", [](GXMenu* menu, GXMenuItem*) { menu->removeFromParentAndCleanup(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXMenu* menu = menuWith({{button(), {200, 200}}});
        // Drained, so that the menu's children array and the scene hold the
        // only references the handler takes away.
        tick();
        // c is captured by reference, which holds because cases outlives the loop.
        m_receiver.whilePressed = [&c, menu](GXMenuItem* sender) { c.whilePressed(menu, sender); };
        begin(200, 200);
        end(200, 200);
        // The handler is cleared so that touches in later cases do not run it.
        m_receiver.whilePressed = nullptr;
        // This tick frees whatever the handler released, so freed objects are exercised before the
        // next case begins.
        tick();
        EXPECT_EQ(m_receiver.activations.size(), 1u);
        m_receiver.activations.clear();
        // In the "menu is removed" case no menu is left, and removeMenus then finds nothing to
        // remove.
        removeMenus(m_pScene);
    }
}

// However the tracked item leaves the menu while the finger is down, the
// rest of the touch finds nothing of it.
TEST_F(MenuTest, AnItemRemovedDuringATouchIsForgotten)
{
    const struct {
        const char* what;
        std::function<void(GXMenu*, GXMenuItem*)> remove;
    } cases[] = {
        {"all children removed", [](GXMenu* menu, GXMenuItem*) { menu->removeAllChildrenWithCleanup(true); }},
        {"all children removed, no cleanup",
         [](GXMenu* menu, GXMenuItem*) { menu->removeAllChildrenWithCleanup(false); }},
        {"the item removed from its parent", [](GXMenu*, GXMenuItem* item) { item->removeFromParent(); }},
        {"the item removed by tag", [](GXMenu* menu, GXMenuItem*) { menu->removeChildByTag(9); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GXMenuItemSprite* tracked = button();
        // Tag 9 is what removeChildByTag looks for in the fourth row.
        tracked->setTag(9);
        GXMenu* menu = menuWith({{tracked, {200, 200}}});
        // Drained, so that the removal frees the item.
        tick();
        begin(200, 200);
        // The removal happens between the began and every later phase of the same touch.
        c.remove(menu, tracked);
        move(210, 200);
        move(400, 200);
        end(400, 200);
        // Neither the moves nor the lift over empty space may reach the removed item.
        EXPECT_TRUE(m_receiver.activations.empty());
        removeMenus(m_pScene);
    }

    // A menu leaving the stage mid-touch lets its item go too, and waits
    // for a new touch when it comes back.
    GXMenuItemSprite* item = button();
    GXMenu* menu = menuWith({{item, {200, 200}}});
    begin(200, 200);
    ASSERT_TRUE(item->isSelected());
    // The retain keeps the menu alive after cleanup takes it off the scene; the release comes only
    // once the scene holds it again.
    menu->retain();
    menu->removeFromParentAndCleanup(true);
    // Leaving the scene unselects the tracked item at once, before the finger lifts.
    EXPECT_FALSE(item->isSelected());
    end(200, 200);
    m_pScene->addChild(menu);
    menu->release();
    begin(200, 200);
    end(200, 200);
    // Exactly one activation, from the fresh touch, so the earlier lift made while the menu was
    // off the scene activated nothing.
    EXPECT_EQ(m_receiver.activations, std::vector<GXMenuItem*>{item});
}

}  // namespace
}  // namespace gx::test
