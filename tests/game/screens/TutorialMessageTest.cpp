#include "engine/label_nodes/GXLabelTTF.h"
#include "engine/layers_scenes_transitions_nodes/GXLayerColor.h"
#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "engine/sprite_nodes/GXSprite.h"
#include "game/screens/TutorialMessage.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/harness/GXTempDir.h"

namespace {

// The panel over a black screen scaled from the design as every screen is,
// added and placed as the tutorial overlay does it.
class TutorialMessageTest : public ScreensTest {
protected:
    TutorialMessage* open()
    {
        auto* layer = gx::GXLayerColor::create(gx::_gxColor4B{0, 0, 0, 255});
        gx::GXScene* scene = ScaledScene(layer);
        if (m_pDirector->getRunningScene()) {
            m_pDirector->replaceScene(scene);
        } else {
            m_pDirector->runWithScene(scene);
        }
        TutorialMessage* panel = TutorialMessage::create();
        layer->addChild(panel, 46);
        panel->MakeInitialPos();
        tick();
        return panel;
    }
    // The panel's top edge on the screen's top edge.
    static float shownY(TutorialMessage* panel) { return 640 - panel->getContentSize().height / 2; }

    // The rows of white text across the panel's middle, counted as bands of
    // rows that hold white pixels.
    int textLines(TutorialMessage* panel)
    {
        const gx::GXSize size = panel->getContentSize();
        const gx::GXPoint at = panel->getPosition();
        int lines = 0;
        bool inLine = false;
        // Inside the border (the light strip along the top is no white).
        for (float y = at.y + size.height / 2 - 12; y > at.y - size.height / 2 + 12; y -= 1.0f) {
            bool white = false;
            for (float x = at.x - size.width / 2 + 30; x < at.x + size.width / 2 - 30 && !white; x += 1.0f) {
                const Rgb pixel = pixelAt(x, y);
                white = pixel.r > 230 && pixel.g > 230 && pixel.b > 230;
            }
            lines += white && !inLine;
            inLine = white;
        }
        return lines;
    }
};

TEST_F(TutorialMessageTest, StaysHiddenUntilTheFirstTextThenSlidesDown)
{
    TutorialMessage* panel = open();
    tickFor(0.5f);
    EXPECT_GE(panel->getPosition().y - panel->getContentSize().height / 2, 640) << "no empty panel on the screen";
    m_sounds.clear();
    panel->ShowText(1, 2.3f);
    tickFor(0.3f);
    EXPECT_FLOAT_EQ(panel->getPosition().x, 480);
    EXPECT_FLOAT_EQ(panel->getPosition().y, shownY(panel));
    EXPECT_EQ(m_sounds, std::vector<std::string>{"Event.mp3"});
}

// A second text 1 s into the first restarts the time: the panel stays until
// 2.3 s after the second, then slides above the top edge.
TEST_F(TutorialMessageTest, ANewTextRestartsTheTime)
{
    TutorialMessage* panel = open();
    panel->ShowText(1, 2.3f);
    tickFor(1.0f);
    panel->ShowText(2, 2.3f);
    EXPECT_STREQ(panel->getLabel()->getString(), panel->getText());
    tickFor(2.2f);
    EXPECT_FLOAT_EQ(panel->getPosition().y, shownY(panel)) << "3.2 s after the first text, still shown";
    tickFor(0.4f);
    EXPECT_FLOAT_EQ(panel->getPosition().y, 640 + panel->getContentSize().height / 2);
}

TEST_F(TutorialMessageTest, TheTextComesFromTheTutorialTableOrIsItsKey)
{
    const struct {
        int number;
        std::string text;
    } cases[] = {
        {1, "Hello! I'm your guide.\nLet's learn to play Brimvale!"},
        {77, "See you on the court!"},
        {999, "ttmsg999d"},
    };
    TutorialMessage* panel = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        panel->ShowText(c.number, 1.0f);
        tickFor(0.3f);
        EXPECT_EQ(std::string(panel->getLabel()->getString()), c.text);
        EXPECT_FLOAT_EQ(panel->getPosition().y, shownY(panel)) << "shown either way";
    }
}

// White text on the panel's deep colour, one band of pixels per line.
TEST_F(TutorialMessageTest, TwoLineBreaksShowThreeLines)
{
    gx::test::GXTempDir bundle;
    bundle.write("tutorial_en.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>ttmsg5d</key><string>Run!_RET_Jump!_RET_Spike!</string></dict></plist>)");
    const std::string image = gx::test::readFile(std::string(GX_RESOURCES_DIR) + "/NW_Message.png");
    ASSERT_FALSE(image.empty());
    bundle.write("NW_Message.png", image);
    files()->setResourceRootPath(bundle.path());
    TutorialMessage* panel = open();
    panel->ShowText(5, 3.0f);
    files()->setResourceRootPath(GX_RESOURCES_DIR);
    tickFor(0.3f);
    EXPECT_STREQ(panel->getText(), "Run!\nJump!\nSpike!");
    drawFrame();
    EXPECT_EQ(textLines(panel), 3);
}

TEST_F(TutorialMessageTest, APanelOfTwoLinesReadsWhiteOnDeepColour)
{
    TutorialMessage* panel = open();
    panel->ShowText(1, 3.0f);
    tickFor(0.3f);
    keepFrame("tutorial-message");
    drawFrame();
    EXPECT_EQ(textLines(panel), 2);
    const gx::GXPoint at = panel->getPosition();
    const float half = panel->getContentSize().width / 2;
    // A corner of the panel away from the text: deep enough under white.
    const Rgb panelColour = pixelAt(at.x - half + 30, at.y - panel->getContentSize().height / 2 + 24);
    EXPECT_LT(panelColour.r + panelColour.g + panelColour.b, 3 * 150);
    EXPECT_GT(panelColour.b, panelColour.g);
    const Rgb outside = pixelAt(at.x - half - 20, at.y);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0) << "the black screen beside it";
}

}  // namespace
