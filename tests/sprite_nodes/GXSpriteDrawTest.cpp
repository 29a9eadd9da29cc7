/*
 * Renders sprites through the director into a 960 x 640 test framebuffer and checks single pixels
 * against exact colours. Before each test the fixture switches to a 2D projection and loads the
 * format2 sheet into the shared frame cache, so sprites can be made from its frame names. After
 * each test it purges the shared texture cache. The first test checks that a trimmed frame stored
 * turned in its sheet, its flipped copy and a plain image file are all drawn upright in their
 * expected place. The second test runs a GXMoveTo and checks that the sprite is drawn along the
 * way and at the goal.
 */
#include <gtest/gtest.h>

#include "engine/actions/GXMoveActions.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureCache.h"
#include "tests/director/DirectorFixture.h"
#include "tests/harness/GXResources.h"

namespace gx::test {
namespace {

class SpriteDrawTest : public DirectorTest {
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        // The pixel arithmetic in the tests below assumes this 2D projection, where a node's
        // position in points lands directly on framebuffer pixels.
        m_pDirector->setProjection(kGXDirectorProjection2D);
        // Both tests build sprites by frame name ("f2_turned", "f2_plain"), and those lookups rely
        // on this sheet being loaded first.
        GXSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
            resourcePath("sheets/format2.plist").c_str());
    }
    void TearDown() override
    {
        DirectorTest::TearDown();
        // This runs after the director fixture's own teardown, so the next test loads its textures
        // afresh.
        GXTextureCache::purgeSharedTextureCache();
    }

    static GXSprite* scaled(GXSprite* sprite, GXPoint position, float scale)
    {
        sprite->setPosition(position);
        sprite->setScale(scale);
        return sprite;
    }

    // A tolerance of 0 demands the exact colour, and c.what names the failing case in the message.
    void expectPixels(const GXTestFramebuffer& framebuffer, std::initializer_list<PixelCase> cases)
    {
        for (const PixelCase& c : cases) {
            EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 0)) << c.what;
        }
    }
};

TEST_F(SpriteDrawTest, FramesAndFilesLandUprightWhereTheyBelong)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXScene* scene = GXScene::create();
    // The frame is stored turned in the sheet and trimmed: a 16 x 8 picture
    // (red and green above blue and white) at (8, 0) of a 24 x 16 box. At
    // scale 4 around the box centre, (x, y) in the box lands at
    // position + 4 (x - 12, y - 8).
    scene->addChild(scaled(GXSprite::createWithSpriteFrameName("f2_turned"), GXPoint(200, 200), 4));
    // Its mirror image sits at (0, 0) of the box, red and green swapped.
    GXSprite* twin = scaled(GXSprite::createWithSpriteFrameName("f2_turned"), GXPoint(500, 200), 4);
    // Flipping mirrors the trim along with the picture, so the 16 x 8 picture moves from (8, 0) to
    // (0, 0) of its box.
    twin->setFlipX(true);
    scene->addChild(twin);
    // 8 x 8 quadrants, red top left, at scale 8 around (800, 400).
    scene->addChild(
        scaled(GXSprite::create(resourcePath("images/quadrants_opaque.png").c_str()), GXPoint(800, 400), 8));
    m_pDirector->runWithScene(scene);
    tick();

    // Worked check: pixel (200, 192) maps back to box (200 + (200 - 200)/4 + 12 - 200, 8 + (192 -
    // 200)/4) = (12, 6), which is picture (4, 6): left half, top half, so red. Pixel (168, 200)
    // maps to box x 4, left of the picture's start at 8, so black. The file sprite spans 768..832
    // by 368..432, so (784, 416) is image pixel (2, 6) in the red quadrant and x 840 is outside
    // the sprite.
    expectPixels(framebuffer, {
                                  {"frame: red top left", 200, 192, kRed},
                                  {"frame: green top right", 232, 192, kGreen},
                                  {"frame: blue bottom left", 200, 176, kBlue},
                                  {"frame: white bottom right", 232, 176, kWhite},
                                  {"frame: trimmed-away left of the box", 168, 200, kBlack},
                                  {"twin: green top left", 468, 192, kGreen},
                                  {"twin: red top right", 500, 192, kRed},
                                  {"twin: white bottom left", 468, 176, kWhite},
                                  {"twin: blue bottom right", 500, 176, kBlue},
                                  {"twin: trimmed-away right of the box", 532, 184, kBlack},
                                  {"file: red top left", 784, 416, kRed},
                                  {"file: green top right", 816, 416, kGreen},
                                  {"file: blue bottom left", 784, 384, kBlue},
                                  {"file: white bottom right", 816, 384, kWhite},
                                  {"file: outside", 840, 400, kBlack},
                              });
}

TEST_F(SpriteDrawTest, AMovingSpriteIsDrawnWhereTheActionPutsIt)
{
    GXTestFramebuffer framebuffer(960, 640);
    GXScene* scene = GXScene::create();
    GXSprite* sprite = scaled(GXSprite::createWithSpriteFrameName("f2_plain"), GXPoint(100, 300), 2);
    scene->addChild(sprite);
    m_pDirector->runWithScene(scene);
    tick();
    // 16 x 16 quadrants at scale 2: the red quarter spans (84..100, 300..316).
    expectPixels(framebuffer, {{"start: red", 92, 308, kRed}, {"start: nothing at the goal", 692, 308, kBlack}});

    // The move has 0.5 s to reach (700, 300). The 15 ticks that follow are meant to stop partway.
    sprite->runAction(GXMoveTo::create(0.5f, GXPoint(700, 300)));
    for (int frame = 0; frame < 15; ++frame) {
        tick();
    }
    const GXPoint between = sprite->getPosition();
    // The bounds are loose so the check does not depend on the exact tick length, only on the
    // sprite having left the start and not yet reached the goal.
    EXPECT_GT(between.x, 150);
    EXPECT_LT(between.x, 650);
    // The red quarter spans x - 16..x, so x - 8 is its middle, taken after truncation to whole
    // pixels.
    EXPECT_TRUE(framebuffer.pixelNear(static_cast<int>(between.x) - 8, 308, kRed, 0)) << "drawn on its way";
    // Counting the ticks before, this gives 40 in all, which must be enough to finish the move.
    for (int frame = 0; frame < 25; ++frame) {
        tick();
    }
    EXPECT_TRUE(sprite->getPosition().equals(GXPoint(700, 300)));
    // At the goal the white quarter spans (700..716, 284..300). Black at the old red spot shows
    // that the previous frame's drawing was cleared.
    expectPixels(framebuffer, {{"moved: red", 692, 308, kRed},
                               {"moved: white", 708, 292, kWhite},
                               {"moved: nothing left behind", 92, 308, kBlack}});
}

}  // namespace
}  // namespace gx::test
