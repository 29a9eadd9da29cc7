#include <filesystem>
#include <functional>
#include <string>

#include "game/online/URLOpener.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// Buttons whose work cannot be seen on a desktop answer with a short notice
// in the game's message box, over the screen in front.
class NoticeTest : public ScreensTest {
protected:
    MessageBox* notice()
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        gx::GXArray* layers = scene ? scene->getChildren() : nullptr;
        if (!layers || layers->count() == 0) {
            return nullptr;
        }
        return childOf<MessageBox>(static_cast<gx::GXNode*>(layers->lastObject()));
    }
};

TEST_F(NoticeTest, TheStoneCountersPlusSaysThereIsNoStore)
{
    runMenu();
    ASSERT_NE(g_magicStone, nullptr);
    g_magicStone->PlusButtonCallback(nullptr);
    tick();
    MessageBox* box = notice();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitle(), "No store here");
    EXPECT_NE(std::string(box->getText()).find("not available on this computer"), std::string::npos);
    EXPECT_FALSE(box->getCancelItem()->isVisible()) << "a notice has one OK button";
    box->onKeyBack();
    tickFor(0.5f);
    EXPECT_EQ(notice(), nullptr) << "OK, or Escape, closes it";
}

TEST_F(NoticeTest, SharingSaysWhereThePictureIs)
{
    runMenu();
    m_controller.shareAction(0);
    tick();
    MessageBox* box = notice();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitle(), "Picture saved");
    const std::string text = box->getText();
    EXPECT_NE(text.find("share.png"), std::string::npos) << text;
    EXPECT_NE(text.find(dataFolder()), std::string::npos) << "the whole path, so the player can find it: " << text;
}

// The rate button (in the options) and the banner's "Get it!" lead to a
// page: handed to a browser they say nothing; with none to open it, a
// notice gives the page's address.
TEST_F(NoticeTest, APageNoBrowserOpensIsGivenByItsAddress)
{
    const struct {
        const char* button;
        std::function<void()> press;
    } buttons[] = {
        {"rate",
         [this] {
             Option* option = Option::create();
             option->MakeInitialPos();
             menu()->addChild(option, 16);
             tickFor(0.6f);
             const gx::GXPoint rate = centreOf(option->getPair(Option::kRate).first);
             tap(rate.x, rate.y);
         }},
        {"the banner's Get it!",
         [this] {
             tap(500, 600);
             tickFor(0.3f);
             tap(500, 600);
         }},
    };
    for (const auto& b : buttons) {
        for (const bool opens : {true, false}) {
            SCOPED_TRACE(testing::Message() << b.button << (opens ? " with a browser" : " without one"));
            runMenu();
            URLOpener::setOpener([opens](const std::string&) { return opens; });
            URLOpener::forgetLastURL();
            b.press();
            tick();
            const std::string page = URLOpener::lastURL();
            EXPECT_EQ(page.rfind("https://", 0), 0u) << "the button led to a page: " << page;
            MessageBox* box = notice();
            if (opens) {
                EXPECT_EQ(box, nullptr) << "the browser shows the page";
                continue;
            }
            ASSERT_NE(box, nullptr);
            EXPECT_STREQ(box->getTitle(), "No web browser");
            EXPECT_NE(std::string(box->getText()).find(page), std::string::npos) << box->getText();
            box->onKeyBack();
            tickFor(0.5f);
            EXPECT_EQ(notice(), nullptr);
        }
    }
    // The stand-in every test of the game keeps: no browser starts.
    URLOpener::setOpener([](const std::string&) { return true; });
}

}  // namespace
