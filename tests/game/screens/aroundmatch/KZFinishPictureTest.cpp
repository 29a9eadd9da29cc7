/*
 * Drives a match to its finish through the fixture, runs it for a counted number of frames, then
 * finds the finish layer's visible sprites by the texture they show. visibleWhere draws the frame
 * twice, once as it stands and once with the given nodes hidden, keeps the first picture under a
 * name and counts the pixels in a box that differ between the two. The nodes are shown again
 * before it returns, so a test can keep ticking and measure a later stage of the same finish.
 * SetUp turns on the fixture's m_bDrawn flag after the base setup.
 */
#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrame.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/game/match/FinishFixture.h"

namespace {

// Mode numbers passed as the first argument to startMode.
enum { kArcade = 0, kPractice = 3 };

// What a person sees of the finish: the win and lose texts over the court,
// the stones flying to the counter, the result panel, the buttons and the
// arcade ending, each checked against the same frame without it.
class KZFinishPictureTest : public FinishTest {
protected:
    void SetUp() override
    {
        FinishTest::SetUp();
        m_bDrawn = true;
    }
    // The layer's sprites that show a texture, among its direct children.
    static std::vector<gx::GXSprite*> spritesShowing(gx::GXNode* node, gx::GXTexture2D* texture)
    {
        // Only direct children are searched; sprites nested deeper are not found.
        std::vector<gx::GXSprite*> found;
        for (gx::GXObject* child : *node->getChildren()) {
            auto* sprite = dynamic_cast<gx::GXSprite*>(child);
            // A null texture matches nothing, so an unloaded file gives an empty list rather than
            // picking up untextured sprites.
            if (sprite && texture && sprite->getTexture() == texture && sprite->isVisible()) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    static gx::GXTexture2D* texture(const char* file)
    {
        // Looks the file up by key only, with no load; a missing entry reaches spritesShowing as
        // null.
        return gx::GXTextureCache::sharedTextureCache()->textureForKey(file);
    }
    // The frame with the nodes shown, kept under the name, and the number of
    // pixels in the box that change once they are hidden.
    int visibleWhere(const std::vector<gx::GXNode*>& nodes, const std::string& name, int x0, int y0, int x1, int y1)
    {
        // Drawn and kept first, so the saved picture is the one with the nodes on it.
        const std::vector<uint8_t> with = drawFrame();
        keepPicture(with, name);
        for (gx::GXNode* node : nodes) {
            node->setVisible(false);
        }
        const std::vector<uint8_t> without = drawFrame();
        // Visibility is restored so later ticks see the layer unchanged, as the stone check after
        // the win text needs.
        for (gx::GXNode* node : nodes) {
            node->setVisible(true);
        }
        return differing(with, without, x0, y0, x1, y1);
    }
};

TEST_F(KZFinishPictureTest, AWinShowsItsTextThenTheStonesFlyToTheCounter)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 7, 0, {7, 0, 0, 0, 0, 0});
    tick(118);
    std::vector<gx::GXSprite*> text = spritesShowing(layer, texture("win.png"));
    ASSERT_EQ(text.size(), 2u);
    // The box is 200 by 80, 16000 pixels, of which more than 3000 must change.
    EXPECT_GT(visibleWhere({text[0], text[1]}, "finish-win-text.png", 380, 430, 580, 510), 3000);
    tick(100);
    gx::GXSpriteFrame* stoneFrame = gx::GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ce_ms_0.png");
    ASSERT_NE(stoneFrame, nullptr);
    // Stones are matched by the sheet behind the frame ce_ms_0.png, so any visible sprite from
    // that sheet counts.
    std::vector<gx::GXSprite*> stones = spritesShowing(layer, stoneFrame->getTexture());
    ASSERT_GE(stones.size(), 20u) << "500 stones fly as 20";
    std::vector<gx::GXNode*> nodes(stones.begin(), stones.end());
    // The whole 960 by 640 screen is compared, since the stones are spread across it.
    EXPECT_GT(visibleWhere(nodes, "finish-win.png", 0, 0, 960, 640), 400) << "stones in the air";
}

TEST_F(KZFinishPictureTest, ALossShowsItsTextOverTheCourt)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 2, 3, {2, 3, 0, 0, 1, 1});
    tick(120);
    std::vector<gx::GXSprite*> text = spritesShowing(layer, texture("lose.png"));
    ASSERT_FALSE(text.empty());
    EXPECT_GT(visibleWhere({text[0]}, "finish-lose.png", 380, 430, 580, 510), 3000);
}

TEST_F(KZFinishPictureTest, TheButtonsComeUpAtTheBottom)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 2);
    KZFinishLayer* layer = finishWith(match, 3, 2, {3, 2, 0, 0, 1, 1});
    ASSERT_TRUE(runToButtons(layer));
    tick(30);
    // The bottom strip is 960 by 80, 76800 pixels; over 10000 must change.
    EXPECT_GT(visibleWhere({layer->bottomMenu}, "finish-buttons.png", 0, 0, 960, 80), 10000);
}

TEST_F(KZFinishPictureTest, ASoloCourseShowsItsResultPanel)
{
    KZPlayLayer* match = startMode(kPractice, 2, 0, 1);
    KZFinishLayer* layer = finishWith(match, 23, 0, {23, 0, 0, 0, 0, 0});
    ASSERT_NE(layer->resultPanel, nullptr);
    ASSERT_TRUE(runToButtons(layer));
    tick(120);
    // The first result label shows the score the finish was given, 23.
    EXPECT_EQ(layer->resultLabels[0]->getString(), std::string("23"));
    // A 200 by 160 box, 32000 pixels, of which more than 8000 must change.
    EXPECT_GT(visibleWhere({layer->resultPanel}, "practice-result.png", 380, 40, 580, 200), 8000);
}

TEST_F(KZFinishPictureTest, TheArcadeEndingFollowsTheClear)
{
    KZPlayLayer* match = startMode(kArcade, -1, 0, 9);
    KZFinishLayer* layer = finishWith(match, 7, 2, {7, 2, 0, 0, 1, 1});
    ASSERT_TRUE(runToButtons(layer));
    ASSERT_NE(layer->endingBoard, nullptr);
    // The board and its background are hidden together; the 760 by 440 box holds 334400 pixels,
    // over 50000 of them must change.
    EXPECT_GT(visibleWhere({layer->endingBoard, layer->endingBack}, "arcade-ending.png", 100, 100, 860, 540), 50000);
}

}  // namespace
