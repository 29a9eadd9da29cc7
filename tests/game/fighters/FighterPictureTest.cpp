#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/GXImage.h"
#include "engine/shaders/gxGLStateCache.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "engine/textures/GXTexture2D.h"
#include "engine/textures/GXTextureCache.h"
#include "game/fighters/KZAnimation.h"
#include "game/fighters/KZSheetFormat.h"
#include "tests/game/fighters/FighterFixture.h"
#include "tests/harness/GXTestGL.h"

namespace {

const int kColumns = 8;
const int kCellWidth = 220;
const int kCellHeight = 250;
const gx::test::GXTestPixel kSky{200, 230, 250, 255};

std::filesystem::path pictureFolder()
{
    const char* output = std::getenv("GX_TEST_OUTPUT");
    return std::filesystem::path(output && *output ? output : "/tmp") / "fighters";
}

// Draws the node, in the picture's own pixel coordinates, over the sky.
void drawOverSky(gx::test::GXTestFramebuffer* picture, gx::GXNode* node)
{
    picture->drawFrames(1, [&] {
        gx::gxGLInvalidateStateCache();
        gx::test::gxTestLoadPixelProjection(picture->width(), picture->height());
        glClearColor(kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        node->drawSubtree();
    });
}

}  // namespace

// The sixteen fighters both ways, dressed at one set level with every part
// at that level too, as a person sees them: a picture per level, each
// fighter standing in its own cell and painting it.
TEST_F(FighterTest, SixteenFightersBothWaysAtEachSetLevel)
{
    std::filesystem::create_directories(pictureFolder());
    const int width = kColumns * kCellWidth;
    const int height = 4 * kCellHeight;
    for (int level = 0; level <= 4; ++level) {
        gx::GXNode* court = gx::GXNode::create();
        scene()->addChild(court);
        for (short character = 0; character < 16; ++character) {
            for (const bool left : {true, false}) {
                KZMonsterInfo& record = recordOf(left ? 0 : 2);
                record.ResetMonsterInfo(character);
                record.m_nSetLevel = static_cast<int16_t>(level);
                for (auto& part : record.m_nParts) {
                    part = static_cast<int16_t>(level);
                }
                KZMonster* fighter = KZMonster::create(world(), left ? 0 : 2, character, left);
                ASSERT_NE(fighter, nullptr) << character;
                const int cell = character * 2 + (left ? 0 : 1);
                fighter->setPosition(
                    (cell % kColumns + 0.5f) * kCellWidth,
                    height - (cell / kColumns + 1) * kCellHeight + fighter->getContentSize().height / 2 + 20);
                court->addChild(fighter);
            }
        }
        tick(2);
        gx::test::GXTestFramebuffer picture(width, height);
        drawOverSky(&picture, court);
        const std::string file = (pictureFolder() / ("fighters-level-" + std::to_string(level) + ".png")).string();
        EXPECT_TRUE(picture.writePNG(file)) << file;
        for (int cell = 0; cell < 32; ++cell) {
            const int x0 = cell % kColumns * kCellWidth;
            const int y0 = height - (cell / kColumns + 1) * kCellHeight;
            int painted = 0;
            for (int y = y0; y < y0 + kCellHeight; y += 4) {
                for (int x = x0; x < x0 + kCellWidth; x += 4) {
                    painted += picture.readPixel(x, y) == kSky ? 0 : 1;
                }
            }
            EXPECT_GT(painted, 150) << "level " << level << ", cell " << cell << " in " << file;
        }
        court->removeFromParentAndCleanup(true);
        gx::gxGLInvalidateStateCache();
    }
}

// The fighters' sheets and the match's effects load at 16 bits to halve
// their memory; drawn over the sky, each looks as the same sheet at 32 bits
// does: no channel of a pixel off by more than the colour's and the
// coverage's 4-bit steps together, and on average by a few levels of 255
// (a channel swapped or a sheet uploaded wrong is off by a hundred).
TEST_F(FighterTest, SheetsLoadedAtSixteenBitsLookAsAtThirtyTwo)
{
    makeFighter(0, 0, true);
    KZAnimation::sharedInstance();
    for (const char* sheet : {"Char0_00.png", "CommonEffects.png"}) {
        SCOPED_TRACE(sheet);
        gx::GXTexture2D* loaded = gx::GXTextureCache::sharedTextureCache()->textureForKey(sheet);
        ASSERT_NE(loaded, nullptr) << "the game loaded the sheet";
        EXPECT_EQ(loaded->getPixelFormat(), kKZSheetPixelFormat);
        EXPECT_EQ(gx::GXTexture2D::bitsPerPixelForFormat(loaded->getPixelFormat()), 16u);
        EXPECT_EQ(gx::GXTexture2D::defaultAlphaPixelFormat(), gx::kGXTexture2DPixelFormat_RGBA8888)
            << "the rest of the game keeps its format";

        auto* image = new gx::GXImage();
        ASSERT_TRUE(image->initWithImageFile(files()->fullPathForFilename(sheet).c_str(), gx::GXImage::kFmtPng));
        auto* full = new gx::GXTexture2D();
        ASSERT_TRUE(full->initWithImage(image));
        image->release();
        ASSERT_EQ(full->getPixelFormat(), gx::kGXTexture2DPixelFormat_RGBA8888);

        const int width = static_cast<int>(full->getPixelsWide());
        const int height = static_cast<int>(full->getPixelsHigh());
        std::vector<gx::test::GXTestPixel> pictures[2];
        gx::GXTexture2D* textures[2] = {loaded, full};
        for (int i = 0; i < 2; ++i) {
            gx::GXSprite* sprite = gx::GXSprite::createWithTexture(textures[i]);
            sprite->setAnchorPoint(gx::GXPoint(0, 0));
            gx::test::GXTestFramebuffer picture(width, height);
            drawOverSky(&picture, sprite);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    pictures[i].push_back(picture.readPixel(x, y));
                }
            }
        }
        full->release();
        gx::gxGLInvalidateStateCache();

        long total = 0;
        int worst = 0;
        for (size_t p = 0; p < pictures[0].size(); ++p) {
            const gx::test::GXTestPixel& a = pictures[0][p];
            const gx::test::GXTestPixel& b = pictures[1][p];
            for (int d : {a.r - b.r, a.g - b.g, a.b - b.b}) {
                total += std::abs(d);
                worst = std::max(worst, std::abs(d));
            }
        }
        EXPECT_LE(worst, 32);
        EXPECT_LT(static_cast<double>(total) / (pictures[0].size() * 3), 4.0);
    }
}
