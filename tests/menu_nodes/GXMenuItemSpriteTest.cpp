/*
 * Tests that a GXMenuItemSprite shows exactly one image for its state, places its images as tagged
 * children, and draws the pressed image on screen. The helper shows compares all three images'
 * visibility at once and names the actual triple on failure. The state table drives one item step
 * by step, so each row starts from the state the row before it left. The drawing test reads pixels
 * after each tick and feeds touches through the fixture's begin, move and end.
 */
#include <gtest/gtest.h>

#include "tests/menu_nodes/MenuFixture.h"

namespace gx::test {
namespace {

// Which of an item's images are shown.
struct Shown {
    bool normal, selected, disabled;
};

::testing::AssertionResult shows(GXMenuItemSprite* item, const Shown& expected)
{
    // A missing image counts as hidden, so an item built with null selected or disabled images
    // reads false in those slots.
    auto visible = [](GXNode* image) { return image && image->isVisible(); };
    const Shown actual{visible(item->getNormalImage()), visible(item->getSelectedImage()),
                       visible(item->getDisabledImage())};
    if (actual.normal == expected.normal && actual.selected == expected.selected &&
        actual.disabled == expected.disabled) {
        return ::testing::AssertionSuccess();
    }
    // Bools stream as 0 or 1, so a failure prints a triple such as 1, 0, 0 next to the case name.
    return ::testing::AssertionFailure() << "shows normal " << actual.normal << ", selected " << actual.selected
                                         << ", disabled " << actual.disabled;
}

TEST_F(MenuTest, ASpriteItemShowsTheImageOfItsState)
{
    GXMenuItemSprite* full = button();
    // Only a normal image is given, so neither selecting nor disabling this item has any other
    // image to show, and normal stays visible.
    GXMenuItemSprite* plain = GXMenuItemSprite::create(box({255, 0, 0}, 100, 40), nullptr, nullptr, nullptr);
    const struct {
        const char* what;
        GXMenuItemSprite* item;
        void (*step)(GXMenuItemSprite*);
        Shown expected;
    } cases[] = {
        {"at rest", full, [](GXMenuItemSprite*) {}, {true, false, false}},
        {"selected", full, [](GXMenuItemSprite* i) { i->selected(); }, {false, true, false}},
        {"unselected", full, [](GXMenuItemSprite* i) { i->unselected(); }, {true, false, false}},
        {"disabled", full, [](GXMenuItemSprite* i) { i->setEnabled(false); }, {false, false, true}},
        {"enabled again", full, [](GXMenuItemSprite* i) { i->setEnabled(true); }, {true, false, false}},
        {"selected without a selected image", plain, [](GXMenuItemSprite* i) { i->selected(); }, {true, false, false}},
        {"disabled without a disabled image",
         plain,
         [](GXMenuItemSprite* i) { i->setEnabled(false); },
         {true, false, false}},
    };
    // Rows run in order on a shared item: "unselected" undoes "selected" and "enabled again"
    // undoes "disabled", so reordering rows changes what each one must expect.
    for (const auto& c : cases) {
        c.step(c.item);
        EXPECT_TRUE(shows(c.item, c.expected)) << c.what;
    }
}

TEST_F(MenuTest, ASpriteItemTakesItsImagesAsChildrenInTheirRoles)
{
    GXNode* normal = box({255, 0, 0}, 100, 40);
    GXNode* pressed = box({0, 255, 0}, 100, 40);
    GXMenuItemSprite* item = GXMenuItemSprite::create(normal, pressed, nullptr, nullptr);
    EXPECT_EQ(item->getContentSize().width, 100);
    EXPECT_EQ(item->getContentSize().height, 40);
    // The item is anchored at its centre, while its images are anchored at the corner so that they
    // cover the item's 100 x 40 box.
    EXPECT_EQ(item->getAnchorPoint().x, 0.5f);
    EXPECT_EQ(normal->getAnchorPoint().x, 0) << "the images fill the item from its corner";
    // Tag 1 marks the normal image and tag 2 the selected one, which is how the roles are found
    // among the children.
    EXPECT_EQ(item->getChildByTag(1), normal);
    EXPECT_EQ(item->getChildByTag(2), pressed);

    // The normal image offered as the selected one changes nothing.
    item->setSelectedImage(normal);
    EXPECT_EQ(item->getSelectedImage(), pressed);
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // A new normal image takes the old one's place and its size.
    GXNode* wider = box({0, 0, 255}, 120, 50);
    // The retain keeps the old image alive once the item drops it, so its parent can still be
    // read; the release then balances it.
    normal->retain();
    item->setNormalImage(wider);
    EXPECT_EQ(normal->getParent(), nullptr);
    normal->release();
    EXPECT_EQ(item->getChildByTag(1), wider);
    EXPECT_EQ(item->getContentSize().width, 120);
    EXPECT_EQ(item->getChildrenCount(), 2u);

    // Null takes the selected image away.
    item->setSelectedImage(nullptr);
    EXPECT_EQ(item->getChildrenCount(), 1u);
    item->selected();
    EXPECT_TRUE(shows(item, {true, false, false}));

    // An image already in its place cannot be added a second time.
    GXNode* grey = box({128, 128, 128}, 100, 40);
    item->setDisabledImage(grey);
    // Setting the same node again goes through addChild a second time and dies on that assertion's
    // message.
    EXPECT_DEATH(item->setDisabledImage(grey), "child already added. It can't be added again");
}

TEST_F(MenuTest, APressedButtonIsDrawnInItsSelectedLook)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXMenuItemSprite* enabled = button();
    GXMenuItemSprite* disabled = button();
    disabled->setEnabled(false);
    // The items are centred at design points (200, 200) and (400, 200); the fixture converts these
    // into offsets from the menu's centre.
    menuWith({{enabled, {200, 200}}, {disabled, {400, 200}}});
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kRed));
    EXPECT_TRUE(framebuffer.pixelNear(400, 200, {128, 128, 128, 255}));

    begin(200, 200);
    tick();
    // The press alone turns the button green, before any lift.
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kGreen));
    // Slid off, the button lets go of its pressed look.
    move(200, 300);
    tick();
    // At y = 300 the finger is outside the button's 180..220 band, so the button drops its
    // selected image and is red again.
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kRed));
    move(200, 200);
    end(200, 200);
    tick();
    EXPECT_TRUE(framebuffer.pixelNear(200, 200, kRed));
    // Only the lift on the enabled button counts; the disabled one was never touched.
    EXPECT_EQ(m_receiver.activations.size(), 1u);
}

}  // namespace
}  // namespace gx::test
