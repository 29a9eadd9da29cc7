#include <filesystem>
#include <string>

#include "game/screens/MessageBox.h"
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

}  // namespace
