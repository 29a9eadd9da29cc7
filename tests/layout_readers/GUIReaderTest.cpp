/*
 * Checks the file-level behaviour of the shared GUIReader: how version texts become numbers, how
 * missing or treeless files yield null, how design sizes are recorded per path and dropped by a
 * purge, and which key orders the binary form honours. Most tests use the LayoutReaderTest
 * fixture. It writes each document into a temporary folder and reads it either as JSON or, through
 * makeBinaryTree, as its binary twin, with a 960 x 640 window behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/readers/GUIReader.h"
#include "extensions/studio/widgets/Layout.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::GUIReader;

TEST(GUIReaderVersionTest, VersionTextsGiveTheirNumbers)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1.2.0.0", 1200}, {"0.2.5.0", 250}, {"0.2.4.9", 249}, {"1.0.0", 0}, {"", 0}, {"12.3.4.5", 12345},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GUIReader::sharedReader()->parseVersion(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(GUIReader::sharedReader()->parseVersion(nullptr), 0);
    // This plain TEST has no fixture TearDown, so it purges the shared reader itself and leaves no
    // state behind for later tests.
    GUIReader::purgeSharedReader();
}

TEST_F(LayoutReaderTest, AMissingFileIsReportedUnderTheNameGiven)
{
    // Through the log, which the game's --quiet silences, never straight to
    // the terminal.
    GXLogCapture log;
    // Stdout is captured so the test can show that the error reaches only the log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(GUIReader::sharedReader()->createWidgetFromJsonFile("UI/nowhere/none.json"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(log.contains("read json file[UI/nowhere/none.json] error!"));
    // The binary path also returns null for a missing file; no message is checked for it.
    EXPECT_EQ(GUIReader::sharedReader()->createWidgetFromBinaryFile("UI/nowhere/none.csb"), nullptr);
}

TEST_F(LayoutReaderTest, DesignSizesAreRecordedUnderTheNameReadAndForgottenByAPurge)
{
    const std::string panel = R"({"classname":"Panel","options":{"width":10,"height":10}})";
    GXLogCapture sizedLog;
    // readJson writes under the temporary folder, and the design size is recorded under that full
    // path, so the lookup below uses m_dir.file rather than the bare name.
    ASSERT_NE(readJson(layoutOf(panel), "sized.json"), nullptr);
    EXPECT_FALSE(sizedLog.contains("Read design size error!"));
    const std::string sizedName = m_dir.file("sized.json");
    EXPECT_TRUE(GUIReader::sharedReader()->getFileDesignSize(sizedName.c_str()).equals(GXSize(480, 320)));

    GXLogCapture unsizedLog;
    testing::internal::CaptureStdout();
    // A zero design width is reported through the log. The size recorded for the file then falls
    // back to the window's 960 x 640, not 0 x 640.
    ASSERT_NE(readJson(R"({"version":"1.2.0.0","designWidth":0,"designHeight":640,"widgetTree":)" + panel + "}",
                       "unsized.json"),
              nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(unsizedLog.contains("Read design size error!"));
    EXPECT_TRUE(
        GUIReader::sharedReader()->getFileDesignSize(m_dir.file("unsized.json").c_str()).equals(GXSize(960, 640)));

    // setFileDesignSize stores under any key, whether or not a file of that name was read, and a
    // key never set reads back as zero.
    GUIReader::sharedReader()->setFileDesignSize("named", GXSize(960, 640));
    EXPECT_TRUE(GUIReader::sharedReader()->getFileDesignSize("named").equals(GXSize(960, 640)));
    EXPECT_TRUE(GUIReader::sharedReader()->getFileDesignSize("never read").equals(GXSizeZero));

    // After the purge, the next sharedReader call gives a reader whose table no longer holds the
    // size read above.
    GUIReader::purgeSharedReader();
    EXPECT_TRUE(GUIReader::sharedReader()->getFileDesignSize(sizedName.c_str()).equals(GXSizeZero));
}

TEST_F(LayoutReaderTest, ARootWithoutSizeTakesTheDesignSizeEvenAZeroOne)
{
    const std::string bare = R"({"classname":"Panel","options":{}})";
    ui::Widget* root = readJson(layoutOf(bare));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getSize().equals(GXSize(480, 320)));

    // Unlike the recorded size, the root takes the design values raw, so a width of 0 and a height
    // of 200 give 0 x 200.
    root = readJson(R"({"version":"1.2.0.0","designWidth":0,"designHeight":200,"widgetTree":)" + bare + "}");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getSize().equals(GXSize(0, 200)));
}

TEST_F(LayoutReaderTest, FilesThatGiveNoTree)
{
    const struct {
        const char* what;
        std::string json;
        // hasBinaryTwin defaults to true, so only the malformed text is kept out of the binary
        // pass and is never handed to makeBinaryTree.
        bool hasBinaryTwin = true;
    } cases[] = {
        {"not JSON", "{\"version\":", false},
        {"no version, a class the old format lacks",
         R"({"designWidth":480,"designHeight":320,"widgetTree":{"classname":"Layout"}})"},
        {"an old version, a class the old format lacks",
         R"({"version":"0.2.4.9","widgetTree":{"classname":"ListView"}})"},
        {"no widget tree", R"({"version":"1.2.0.0","designWidth":480,"designHeight":320})"},
        {"a class nothing makes", layoutOf(R"({"classname":"DragPanel","options":{}})")},
        {"a reader's name as class", layoutOf(R"({"classname":"LayoutReader","options":{}})")},
        {"a class only a reader knows", layoutOf(R"({"classname":"LabelArea","options":{}})")},
        {"no class name", layoutOf(R"({"options":{}})")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readJson(c.json), nullptr) << c.what;
    }
    for (const auto& c : cases) {
        if (c.hasBinaryTwin) {
            EXPECT_EQ(readBinary(c.json), nullptr) << "binary, " << c.what;
        }
    }
}

TEST_F(LayoutReaderTest, UnknownChildrenAreLeftOutAndOldClassNamesMapped)
{
    const std::string tree = layoutOf(R"({"classname":"Panel","options":{"name":"root"},"children":[
        {"classname":"DragPanel","options":{"name":"lost"}},
        {"classname":"Panel","options":{"name":"kept"}},
        {"classname":"LabelArea","options":{"name":"lost too"}}]})");
    // Both forms must drop the DragPanel and LabelArea children, keep the one Panel child, and
    // make both Panels Layouts.
    for (ui::Widget* root : {readJson(tree), readBinary(tree)}) {
        ASSERT_NE(dynamic_cast<ui::Layout*>(root), nullptr);
        ASSERT_EQ(root->getChildrenCount(), 1u);
        EXPECT_NE(dynamic_cast<ui::Layout*>(root->getChildByName("kept")), nullptr);
    }
}

TEST_F(LayoutReaderTest, ABinaryFileCountsOnlyTheDesignSizeGivenBeforeTheTree)
{
    // The design keys follow widgetTree here, so the binary reader ignores them and records the
    // window's 960 x 640, just as when no size is given.
    ASSERT_NE(readBinary(R"({"version":"1.2.0.0","widgetTree":{"classname":"Panel","options":{"width":5,"height":5}},)"
                         R"("designWidth":480,"designHeight":320})",
                         "late.csb"),
              nullptr);
    EXPECT_TRUE(GUIReader::sharedReader()->getFileDesignSize(m_dir.file("late.csb").c_str()).equals(GXSize(960, 640)));
}

TEST_F(LayoutReaderTest, BinaryOptionsBeforeTheClassNameStillApply)
{
    // Options placed before classname are still applied by the binary reader, giving the name and
    // the 30 x 20 size.
    ui::Widget* root = readBinary(
        R"({"version":"1.2.0.0","widgetTree":{"options":{"name":"early","width":30,"height":20},"classname":"Panel"}})");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->getName(), "early");
    EXPECT_TRUE(root->getSize().equals(GXSize(30, 20)));
}

}  // namespace
}  // namespace gx::test
