/*
 * Checks what MXEntry::shareGame writes and logs. Kind 0 copies the bundled default picture. Kinds
 * 1 to 4 capture the current 1024 by 768 frame, upright and opaque. Kind 5 shares text only and
 * writes no picture. SetUp deletes the share image, so every check reads only what its own share
 * wrote. sharedImage reloads that file from disk as a viewer would.
 */
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/platform/GXImage.h"
#include "game/online/MXEntry.h"
#include "tests/app/AppFixture.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTestImageFile.h"

namespace {

using gx::GXImage;

class AppShareTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        std::filesystem::remove(AppController::shareImagePath());
    }
    // The shared image as a person would open it, or null.
    static GXImage* sharedImage() { return gx::test::gxTestLoadImageFile(AppController::shareImagePath()); }
    // Returns the RGBA bytes of one pixel, four bytes each, rows counted from the top. For
    // example, (512, 100) in a 1024-wide image starts at byte (100 * 1024 + 512) * 4 = 411648. The
    // size_t cast makes the multiplication run in size_t rather than int.
    static const unsigned char* pixel(GXImage* image, int x, int yFromTop)
    {
        return image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    }
};

TEST_F(AppShareTest, TheDefaultShareSendsTheDefaultPicture)
{
    MXEntry::shareGame(0);
    GXImage* shared = sharedImage();
    ASSERT_NE(shared, nullptr);
    GXImage* picture = gx::test::gxTestLoadImageFile(bundleFile("share_default.png"));
    ASSERT_NE(picture, nullptr);
    // The sizes are asserted equal first, so memcmp reads the same length from both images.
    ASSERT_EQ(shared->getWidth(), picture->getWidth());
    ASSERT_EQ(shared->getHeight(), picture->getHeight());
    EXPECT_EQ(std::memcmp(shared->getData(), picture->getData(), static_cast<size_t>(picture->getDataLen()) * 4), 0);
    // Both images were loaded by this test and are released here.
    shared->release();
    picture->release();
}

// Red over the top half of the screen, blue under it: a shared frame shows
// red at its top, as the screen does.
TEST_F(AppShareTest, RecordSharesSendTheCurrentFrameUpright)
{
    gx::GXScene* scene = m_pDirector->getRunningScene();
    // The engine's y axis counts up from the bottom. This 1024 by 384 layer at y 384 therefore
    // covers the upper half of the 768-high screen, and the blue one left at the origin covers the
    // lower half.
    gx::GXLayerColor* top = gx::GXLayerColor::create(gx::_gxColor4B{255, 0, 0, 255});
    top->setContentSize(gx::GXSize(1024, 384));
    top->setPosition(gx::GXPoint(0, 384));
    // Z order 10 puts the colours over the menu already on the scene.
    scene->addChild(top, 10);
    gx::GXLayerColor* bottom = gx::GXLayerColor::create(gx::_gxColor4B{0, 0, 255, 255});
    bottom->setContentSize(gx::GXSize(1024, 384));
    scene->addChild(bottom, 10);
    // One frame is drawn so the colours are on screen before the first share.
    tick();
    for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        // The last share's notice, which tells where its picture went, stands
        // over the front layer: it is closed before the next share, as a
        // player would close it.
        top->removeAllChildren();
        bottom->removeAllChildren();
        tick();
        // Deleting the previous kind's file means a share that writes nothing fails the null
        // check.
        std::filesystem::remove(AppController::shareImagePath());
        MXEntry::shareGame(kind);
        GXImage* shared = sharedImage();
        ASSERT_NE(shared, nullptr);
        ASSERT_EQ(shared->getWidth(), 1024);
        ASSERT_EQ(shared->getHeight(), 768);
        // Row 100 from the top lies in the red half and row 668 (768 - 100) in the blue half.
        const unsigned char* high = pixel(shared, 512, 100);
        const unsigned char* low = pixel(shared, 512, 668);
        EXPECT_EQ(high[0], 255);
        EXPECT_EQ(high[2], 0);
        EXPECT_EQ(low[0], 0);
        EXPECT_EQ(low[2], 255);
        EXPECT_EQ(low[3], 255) << "shared frames are opaque";
        shared->release();
    }
}

TEST_F(AppShareTest, TheTextFollowsTheLanguageAndAKindWithoutAPictureSharesNone)
{
    // g_language selects the share text, and the expected platform label differs by case. Kind 5
    // writes no picture and logs "Share without an image" instead.
    const struct {
        int language;
        int kind;
        const char* text;
        const char* label;
        bool picture;
    } cases[] = {
        {8, 2, "브림베일 아케이드 보스를 이겼다~!! 기록 인증", "아이폰:", true},
        {0, 2, "Arcade cleared~!! Beat this record in Brimvale!", "iOS:", true},
        {1, 3, "I'm the ranker of the Brimvale tournament!", "Android:", true},
        {0, 5, "Share: \n", "iOS:", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove(AppController::shareImagePath());
        g_language = c.language;
        // A fresh capture each iteration, so only this share's log lines are searched.
        gx::test::GXLogCapture log;
        MXEntry::shareGame(c.kind);
        EXPECT_TRUE(log.contains(c.text));
        EXPECT_TRUE(log.contains(c.label));
        EXPECT_TRUE(log.contains("#Brimvale"));
        EXPECT_EQ(std::filesystem::exists(AppController::shareImagePath()), c.picture);
        EXPECT_EQ(log.contains("Share without an image"), !c.picture);
    }
}

}  // namespace
