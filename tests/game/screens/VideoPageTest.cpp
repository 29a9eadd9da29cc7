#include <cstdlib>
#include <string>

#include "game/online/MXEntry.h"
#include "game/online/ServiceNotices.h"
#include "game/online/URLOpener.h"
#include "game/online/VideoRecorder.h"
#include "game/screens/KZMainLayer.h"
#include "game/screens/MessageBox.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

using VideoPageTest = ScreensTest;

// A machine the game knows to be too slow to record has no recordings to
// show: the video button opens the game's page on the sharing site instead.
TEST_F(VideoPageTest, ASlowMachineOpensTheVideoSharingPage)
{
    const char* was = std::getenv("BRIMVALE_MACHINE");
    const std::string saved = was ? was : "";
    setenv("BRIMVALE_MACHINE", "iPod4,1", 1);
    ASSERT_FALSE(MXEntry::isSpeedyDevice());
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    std::string handed;
    URLOpener::setOpener([&handed](const std::string& address) {
        handed = address;
        return true;
    });
    URLOpener::forgetLastURL();
    tapNode(layer->getSideItem(1));
    URLOpener::setOpener([](const std::string&) { return true; });
    if (was) {
        setenv("BRIMVALE_MACHINE", saved.c_str(), 1);
    } else {
        unsetenv("BRIMVALE_MACHINE");
    }
    EXPECT_EQ(handed, URLOpener::lastURL()) << "through the one opener";
    EXPECT_EQ(handed.rfind("https://", 0), 0u) << handed;
    EXPECT_NE(handed.find("/brimvale-ostrandel/home"), std::string::npos) << handed;
}

// With no program to play videos, the videos button says so in words a
// parent follows: the folder's path goes to the log, not on the screen.
TEST_F(VideoPageTest, WithoutAPlayerTheNoticeShowsNoPath)
{
    KZMainLayer* layer = runMenu();
    ASSERT_NE(layer, nullptr);
    const std::string folder = VideoRecorder::sharedRecorder()->recordingsFolder();
    ServiceNotices::Show("novideo", folder);
    MessageBox* notice = childOf<MessageBox>(layer);
    ASSERT_NE(notice, nullptr);
    const std::string text = notice->getText();
    EXPECT_EQ(text.find('/'), std::string::npos) << text;
    EXPECT_NE(text.find("recordings folder"), std::string::npos) << text;
}

}  // namespace
