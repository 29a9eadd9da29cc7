// Layouts nested deeper than any real one are refused whole, before a
// widget is built, in every form a layout is read from.
#include <gtest/gtest.h>

#include <string>

#include "extensions/studio/readers/WidgetPropertiesReader.h"
#include "extensions/studio/widgets/Widget.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/layout_readers/LayoutReaderTestSupport.h"

namespace gx::test {
namespace {

using extension::WidgetPropertiesReader;

// Panels each holding the next as its only child, `levels` of them.
std::string nestedPanels(int levels)
{
    const std::string open = R"({"classname":"Panel","options":{},"children":[)";
    std::string text;
    text.reserve(static_cast<size_t>(levels) * (open.size() + 2));
    for (int i = 1; i < levels; ++i) {
        text += open;
    }
    text += R"({"classname":"Panel","options":{}})";
    for (int i = 1; i < levels; ++i) {
        text += "]}";
    }
    return text;
}

int depthOf(ui::Widget* root)
{
    int depth = 0;
    for (GXNode* node = root; node; ++depth) {
        GXArray* children = node->getChildren();
        node = children && children->count() > 0 ? static_cast<GXNode*>(children->objectAtIndex(0)) : nullptr;
    }
    return depth;
}

class DeepLayoutTest : public LayoutReaderTest {
protected:
    // Reads the tree in one form: the current JSON format, the old one, or
    // the binary twin of the current one.
    ui::Widget* read(const std::string& form, int levels)
    {
        const std::string tree = nestedPanels(levels);
        if (form == "old format") {
            return readJson(R"({"designWidth":480,"designHeight":320,"widgetTree":)" + tree + "}", "deep.json");
        }
        if (form == "binary") {
            return readBinary(layoutOf(tree), "deep.csb");
        }
        return readJson(layoutOf(tree), "deep.json");
    }
};

TEST_F(DeepLayoutTest, TreesAtTheLimitAreBuiltAndDeeperOnesRefused)
{
    const int limit = WidgetPropertiesReader::kMaxWidgetDepth;
    for (const std::string form : {"json", "old format", "binary"}) {
        ui::Widget* atLimit = read(form, limit);
        ASSERT_NE(atLimit, nullptr) << form;
        EXPECT_EQ(depthOf(atLimit), limit) << form;
        GXAutoreleasePoolManager::sharedManager()->popPool();

        for (int levels : {limit + 1, 100000}) {
            GXLogCapture log;
            EXPECT_EQ(read(form, levels), nullptr) << form << ", " << levels;
            const std::string name = m_dir.file(form == "binary" ? "deep.csb" : "deep.json");
            EXPECT_TRUE(log.contains("gx: layout " + name + " nests its widgets more than 1000 levels deep: refused"))
                << form << ", " << levels;
            GXAutoreleasePoolManager::sharedManager()->popPool();
        }
    }
}

}  // namespace
}  // namespace gx::test
