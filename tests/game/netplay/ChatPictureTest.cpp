/*
 * Checks what a network match looks like with the quick chat open once the peer's phrase has
 * arrived: the top banner must show the phrase, and both the chat list area and the banner area
 * must look different from before. picture() draws the running scene into a 960 by 640 test
 * framebuffer and samples the chosen area on a 4-pixel grid. changed() decides whether two such
 * samples differ enough. NetMatchTest supplies the running network match and the records delivered
 * to it.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "game/match/NWChating.h"
#include "game/screens/TopMessage.h"
#include "tests/game/netplay/NetMatchFixture.h"
#include "tests/harness/GXTestGL.h"

namespace {

using gx::test::GXTestPixel;

class ChatPictureTest : public NetMatchTest {
protected:
    // Lets the banner show what earlier tests left for it, on an empty screen.
    void emptyTheBanner()
    {
        // The banner object lives in the shared game info, so messages queued by earlier tests may
        // still be waiting in it.
        TopMessage* banner = m_pGameInfo->GetTopMessage();
        m_pDirector->getRunningScene()->addChild(banner);
        banner->MakeInitialPos();
        // The wait is capped at 600 seconds; its result is not checked, and 30 more frames follow.
        framesUntil([&] { return banner->queuedCount() == 0 && !banner->isShown(); }, 600);
        tick(30);
    }
    struct Area {
        int x0, y0, x1, y1;
    };
    // The picture's pixels on a 4-pixel grid over the area, read while it is
    // the bound picture.
    static std::vector<GXTestPixel> sample(const gx::test::GXTestFramebuffer& picture, Area area)
    {
        std::vector<GXTestPixel> pixels;
        for (int y = area.y0; y < area.y1; y += 4) {
            for (int x = area.x0; x < area.x1; x += 4) {
                pixels.push_back(picture.readPixel(x, y));
            }
        }
        return pixels;
    }
    static bool changed(const std::vector<GXTestPixel>& before, const std::vector<GXTestPixel>& after)
    {
        int count = 0;
        // Only as many samples as the shorter list holds are compared.
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            const int difference = std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) +
                                   std::abs(before[i].b - after[i].b);
            // A sample counts when its RGB difference totals more than 60; the areas differ when
            // more than 20 samples do.
            count += difference > 60;
        }
        return count > 20;
    }
    std::vector<GXTestPixel> picture(Area area, const char* file)
    {
        gx::test::GXTestFramebuffer framebuffer(960, 640);
        // Draws the running scene's tree straight into the test framebuffer with a pixel
        // projection for the full design size.
        framebuffer.drawFrames(1, [&] {
            gx::test::gxTestLoadPixelProjection(960, 640);
            m_pDirector->getRunningScene()->drawSubtree();
        });
        // Without a file name nothing is written; with one, the PNG goes to GX_TEST_OUTPUT, or
        // /tmp when that is unset or empty, and the folder is created first.
        if (file) {
            const char* output = std::getenv("GX_TEST_OUTPUT");
            const std::filesystem::path folder(output && *output ? output : "/tmp");
            std::filesystem::create_directories(folder);
            EXPECT_TRUE(framebuffer.writePNG((folder / file).string()));
        }
        return sample(framebuffer, area);
    }
};

// A network match with the quick chat open and the peer's phrase in the
// banner: the list stands over the bottom of the court, the phrase at the top.
TEST_F(ChatPictureTest, ThePeersPhraseShowsInTheBannerOverTheMatch)
{
    emptyTheBanner();
    KZPlayLayer* match = playingNetworkMatch();
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->chat, nullptr) << "a network match has the chat";
    // The ball stops and stays put, so it cannot change the sampled areas between pictures.
    match->ballBody->SetGravityScale(0);
    match->ballBody->SetLinearVelocity(b2Vec2(0, 0));
    tick(5);
    const gx::GXSize panel = match->chat->getContentSize();
    // The list area is the panel's width centred on x 480, 10 px in from each side, from y 60 up
    // to 20 px above the panel's height: a panel 400 wide gives x 290 to 670.
    const Area list{static_cast<int>(480 - panel.width / 2) + 10, 60, static_cast<int>(480 + panel.width / 2) - 10,
                    static_cast<int>(panel.height) + 20};
    const Area banner{300, 560, 660, 636};
    const auto listBefore = picture(list, nullptr);
    const auto bannerBefore = picture(banner, nullptr);

    // Opens the chat; isOpen is checked before the pictures are taken.
    match->chat->TabClicked(nullptr);
    // A record of this type with these field values is what the test expects the banner to show as
    // the phrase.
    auto phrase = record<PT_GameStatus>(51);
    phrase.status = 16;
    phrase.value = 24;
    deliver(phrase);
    // Up to three seconds for the banner to hold the phrase and be shown, then 20 more frames
    // before the pictures.
    const int shown = framesUntil(
        [&] { return std::string(g_topMessage->getLabel()->getString()) == "Watch this!" && g_topMessage->isShown(); },
        3);
    ASSERT_GT(shown, 0) << "the banner shows the peer's phrase";
    tick(20);
    ASSERT_TRUE(match->chat->isOpen());
    EXPECT_TRUE(changed(listBefore, picture(list, "network-match-chat.png"))) << "the phrase list over the court";
    EXPECT_TRUE(changed(bannerBefore, picture(banner, nullptr))) << "the banner at the top";
}

}  // namespace
