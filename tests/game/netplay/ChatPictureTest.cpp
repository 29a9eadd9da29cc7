#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "game/online/NWChating.h"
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
        TopMessage* banner = m_pGameInfo->GetTopMessage();
        m_pDirector->getRunningScene()->addChild(banner);
        framesUntil([&] { return banner->queuedCount() == 0 && !banner->isShown(); }, 600);
        tick(30);
    }
    static int difference(GXTestPixel a, GXTestPixel b)
    {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // Whether the two pictures differ anywhere in the rectangle.
    static bool changedIn(const gx::test::GXTestFramebuffer& before, const gx::test::GXTestFramebuffer& after, int x0,
                          int y0, int x1, int y1)
    {
        int changed = 0;
        for (int y = y0; y < y1; y += 4) {
            for (int x = x0; x < x1; x += 4) {
                changed += difference(before.readPixel(x, y), after.readPixel(x, y)) > 60;
            }
        }
        return changed > 20;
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
    match->ballBody->SetGravityScale(0);
    match->ballBody->SetLinearVelocity(b2Vec2(0, 0));
    tick(5);
    auto draw = [&] { m_pDirector->getRunningScene()->drawSubtree(); };
    gx::test::GXTestFramebuffer before(960, 640);
    before.drawFrames(1, [&] {
        gx::test::gxTestLoadPixelProjection(960, 640);
        draw();
    });

    match->chat->TabClicked(nullptr);
    auto phrase = record<PT_GameStatus>(51);
    phrase.status = 16;
    phrase.value = 24;
    deliver(phrase);
    const int shown = framesUntil(
        [&] { return std::string(g_topMessage->getLabel()->getString()) == "Watch this!" && g_topMessage->isShown(); },
        3);
    ASSERT_GT(shown, 0) << "the banner shows the peer's phrase";
    tick(20);
    ASSERT_TRUE(match->chat->isOpen());

    gx::test::GXTestFramebuffer after(960, 640);
    after.drawFrames(1, [&] {
        gx::test::gxTestLoadPixelProjection(960, 640);
        draw();
    });
    const char* output = std::getenv("GX_TEST_OUTPUT");
    const std::filesystem::path folder(output && *output ? output : "/tmp");
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(after.writePNG((folder / "network-match-chat.png").string()));
    const float panelTop = match->chat->getPositionY() + match->chat->getContentSize().height / 2;
    const int panelLeft = static_cast<int>(480 - match->chat->getContentSize().width / 2);
    EXPECT_TRUE(changedIn(before, after, panelLeft + 10, 40, panelLeft + 290, static_cast<int>(panelTop) - 10))
        << "the phrase list stands over the court";
    EXPECT_TRUE(changedIn(before, after, 300, 560, 660, 636)) << "the banner at the top";
}

}  // namespace
