#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/shaders/gxGLStateCache.h"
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
        picture.drawFrames(1, [&] {
            gx::gxGLInvalidateStateCache();
            gx::test::gxTestLoadPixelProjection(width, height);
            glClearColor(kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            court->drawSubtree();
        });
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
