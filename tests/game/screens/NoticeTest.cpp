/*
 * Checks the one-button notices the game shows in its message box where a feature has no desktop
 * counterpart: the store, sharing, web pages, and save files that cannot be written or read.
 * notice() finds the box under the front-most layer of the running scene and returns null when
 * there is no scene or no layer. Each test closes a box with onKeyBack and waits 0.5 s for it to
 * leave. Tests that change URLOpener, SaveNotices or g_language set them back at the end for the
 * tests that follow.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/GXApplicationProtocol.h"
#include "game/online/URLOpener.h"
#include "game/screens/MessageBox.h"
#include "game/screens/Option.h"
#include "game/screens/SaveNoticeBox.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/harness/GXTempDir.h"

namespace {

// Buttons whose work cannot be seen on a desktop answer with a short notice
// in the game's message box, over the screen in front.
class NoticeTest : public ScreensTest {
protected:
    MessageBox* notice()
    {
        gx::GXScene* scene = m_pDirector->getRunningScene();
        // There can be no scene yet: the save test calls Show before any menu runs.
        gx::GXArray* layers = scene ? scene->getChildren() : nullptr;
        if (!layers || layers->count() == 0) {
            return nullptr;
        }
        // The last child is the front-most layer, so the box must sit over the screen in front.
        return childOf<MessageBox>(static_cast<gx::GXNode*>(layers->lastObject()));
    }
};

TEST_F(NoticeTest, TheStoneCountersPlusSaysThereIsNoStore)
{
    runMenu();
    ASSERT_NE(g_magicStone, nullptr);
    // Called with no sender, as the plus button would; one tick lets the box come up.
    g_magicStone->PlusButtonCallback(nullptr);
    tick();
    MessageBox* box = notice();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->getTitle(), "No store here");
    EXPECT_NE(std::string(box->getText()).find("not available on this computer"), std::string::npos);
    // A hidden cancel item is how a notice differs from a question in the same message box.
    EXPECT_FALSE(box->getCancelItem()->isVisible()) << "a notice has one OK button";
    box->onKeyBack();
    tickFor(0.5f);
    EXPECT_EQ(notice(), nullptr) << "OK, or Escape, closes it";
}

TEST_F(NoticeTest, SharingSaysWhereThePictureIs)
{
    runMenu();
    // The notice must give the data folder's full path, not just the file name.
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
    // Each entry pairs a name for the trace with the touches that reach its page. The loop below
    // runs each one with and without a browser, which makes four runs.
    const struct {
        const char* button;
        std::function<void()> press;
    } buttons[] = {
        {"rate",
         [this] {
             // The options slide in for 0.6 s before the rate item is touched at the centre of its
             // first node.
             Option* option = Option::create();
             option->MakeInitialPos();
             menu()->addChild(option, 16);
             tickFor(0.6f);
             const gx::GXPoint rate = centreOf(option->getPair(Option::kRate).first);
             tap(rate.x, rate.y);
         }},
        {"the banner's Get it!",
         [this] {
             // Two taps at the same point 0.3 s apart reach the banner's button.
             tap(500, 600);
             tickFor(0.3f);
             tap(500, 600);
         }},
    };
    for (const auto& b : buttons) {
        for (const bool opens : {true, false}) {
            SCOPED_TRACE(testing::Message() << b.button << (opens ? " with a browser" : " without one"));
            // A fresh menu for each run, so no box or banner state carries over.
            runMenu();
            // The opener's return value tells the game whether a browser took the page;
            // forgetLastURL makes lastURL reflect only this press.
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

// The save speaks when the game starts, before any screen is up: its notice
// waits for the first screen and shows there, in the player's language.
TEST_F(NoticeTest, TheSaveSaysInTheWindowWhenProgressIsNotSaved)
{
    const struct {
        int language;
        const char* key;
        const char* title;
        const char* text;
    } cases[] = {
        {0, SaveNotices::kFolderInUse, "Progress is not saved",
         "This folder is in use by another game: progress is not saved"},
        {8, SaveNotices::kFolderInUse, "진행 상황이 저장되지 않아요",
         "다른 게임이 이 폴더를 쓰고 있어요: 진행 상황이 저장되지 않아요"},
        {0, SaveNotices::kNotSaved, "Progress is not saved",
         "The save file cannot be written: this game's progress is not saved."},
        {8, SaveNotices::kNotSaved, "진행 상황이 저장되지 않아요", "저장 파일을 쓸 수 없어요"},
    };
    // Plugged in before Show, so the notice has a box to appear in.
    SaveNoticeBox::PlugIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " in language " << c.language);
        g_language = c.language;
        // Only the first case runs with no scene: its notice is given before any screen and must
        // show once runMenu puts one up. The later cases already have the menu running.
        const bool first = &c == &cases[0];
        if (first) {
            ASSERT_EQ(m_pDirector->getRunningScene(), nullptr);
        }
        SaveNotices::Show(c.key, "/home/player/GameData.plist");
        tick();
        if (first) {
            runMenu();
        }
        tick();
        MessageBox* box = notice();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), c.title);
        // A prefix match, because the text may continue past the expected sentence.
        EXPECT_EQ(std::string(box->getText()).rfind(c.text, 0), 0u) << box->getText();
        box->onKeyBack();
        tickFor(0.5f);
        EXPECT_EQ(notice(), nullptr);
    }
    // Unplugging and resetting the language stop later tests from getting save notices or Korean
    // text.
    SaveNotices::Plug(nullptr);
    g_language = 0;
}

// A save that cannot be read is kept aside and the game starts afresh: the
// window says so in the player's language, and where the old file is, which
// is where it is found, every byte of it.
TEST_F(NoticeTest, ASaveKeptAsideIsSaidInTheWindowWithWhereTheOldFileIs)
{
    const struct {
        int language;
        const char* title;
        const char* text;
    } cases[] = {
        {gx::kLanguageEnglish, "A fresh start",
         "Your saved game could not be read, so the game starts afresh.\nThe old file is kept as\n"},
        {gx::kLanguageKorean, "새로 시작해요",
         "저장된 게임을 읽을 수 없어서 처음부터 다시 시작해요.\n예전 파일은 여기에 그대로 두었어요:\n"},
    };
    SaveNoticeBox::PlugIn();
    runMenu();
    drawFrame();
    // The centre pixel of the plain menu, to compare with the same pixel once the box is drawn
    // over it.
    const Rgb before = pixelAt(480, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        g_language = c.language;
        // A new temporary folder for each case. It is removed at the end of the iteration, after
        // the kept file has been read.
        gx::test::GXTempDir folder;
        // A truncated plist that cannot be parsed, so the save must be set aside.
        const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>Coin</key><str";
        const std::string save = folder.write("GameData.plist", damaged);
        // The writable path points at the temporary folder only while the user is created, so
        // later saves go back to the data folder.
        files()->setWritablePath(folder.path());
        KZUserInfo* user = KZUserInfo::create();
        files()->setWritablePath(dataFolder());
        ASSERT_NE(user, nullptr);
        // 100 stones is the balance of a new save, which shows the game started afresh.
        EXPECT_EQ(user->m_nCoin, 100);
        user->release();
        tick();
        tick();
        MessageBox* box = notice();
        ASSERT_NE(box, nullptr);
        EXPECT_STREQ(box->getTitle(), c.title);
        const std::string text = box->getText();
        ASSERT_EQ(text.rfind(c.text, 0), 0u) << text;
        // Whatever follows the expected prefix is taken as the path of the kept file. It must
        // begin with the save's path plus .damaged- and hold the damaged bytes unchanged.
        const std::string keptAs = text.substr(std::strlen(c.text));
        EXPECT_EQ(keptAs.rfind(save + ".damaged-", 0), 0u) << text;
        EXPECT_EQ(gx::test::readFile(keptAs), damaged) << "the old file is where the notice says";
        tickFor(0.5f);
        keepFrame("save-kept-aside-" + std::to_string(c.language));
        drawFrame();
        const Rgb shown = pixelAt(480, 300);
        // A sum of channel differences over 60 at the centre pixel counts as the box being drawn.
        EXPECT_GT(std::abs(shown.r - before.r) + std::abs(shown.g - before.g) + std::abs(shown.b - before.b), 60)
            << "the box is drawn over the menu";
        box->onKeyBack();
        tickFor(0.5f);
        EXPECT_EQ(notice(), nullptr);
    }
    SaveNotices::Plug(nullptr);
    g_language = 0;
}

}  // namespace
