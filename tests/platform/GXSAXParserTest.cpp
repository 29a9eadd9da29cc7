/*
 * Drives GXSAXParser over in-memory buffers and resource files, and checks which events arrive and
 * in what order. A delegator records each callback as one text line. Before each test the fixture
 * initialises the parser for UTF-8 and attaches the recorder. Afterwards it purges the shared file
 * utilities, so a resource root set by one test does not carry into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/GXFileUtils.h"
#include "engine/platform/GXSAXParser.h"
#include "engine/platform/linux/GXFileUtilsLinux.h"
#include "tests/harness/GXLogCapture.h"
#include "tests/harness/GXTempDir.h"

using namespace gx;

namespace {

// Writes every event as one line of text.
class RecordingDelegator : public GXSAXDelegator {
public:
    void startElement(void* ctx, const char* name, const char** atts) override
    {
        contexts.push_back(ctx);
        std::string line = std::string("start ") + name;
        // The attribute array is walked to its null entry with no check on the array pointer
        // itself, so the parser must pass an empty, terminated list for elements without
        // attributes, as "start a" shows.
        for (const char** a = atts; *a; ++a) {
            line += std::string(" ") + *a;
        }
        events.push_back(line);
    }
    void endElement(void* ctx, const char* name) override
    {
        contexts.push_back(ctx);
        events.push_back(std::string("end ") + name);
    }
    void textHandler(void* ctx, const char* s, int len) override
    {
        contexts.push_back(ctx);
        // Text is cut by len, not by a terminator, and the length is recorded too: "1 < 2 & A"
        // after decoding gives 9.
        events.push_back("text " + std::string(s, static_cast<size_t>(len)) + " " + std::to_string(len));
    }

    std::vector<std::string> events;
    std::vector<void*> contexts;
};

class SAXParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parser.init("UTF-8"));
        parser.setDelegator(&delegator);
    }
    void TearDown() override { GXFileUtils::purgeFileUtils(); }

    bool parseText(const std::string& xml) { return parser.parse(xml.data(), static_cast<unsigned int>(xml.size())); }

    GXSAXParser parser;
    RecordingDelegator delegator;
};

}  // namespace

TEST_F(SAXParserTest, EventsInDocumentOrder)
{
    ASSERT_TRUE(parseText("<?xml version=\"1.0\"?><!-- note --><a><b k=\"v\">hi</b></a>"));
    // The XML declaration and the comment produce no events.
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"start a", "start b k v", "text hi 2", "end b", "end a"}));
    for (void* ctx : delegator.contexts) {
        EXPECT_EQ(ctx, &parser);
    }
}

TEST_F(SAXParserTest, AttributesInOrderAndEntitiesDecoded)
{
    ASSERT_TRUE(parseText("<m z=\"1\" a=\"x &amp; y\" m=\"&lt;\">1 &lt; 2 &amp; &#x41;</m>"));
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"start m z 1 a x & y m <", "text 1 < 2 & A 9", "end m"}));
}

TEST_F(SAXParserTest, LengthBoundsTheBuffer)
{
    const std::string xml = "<a/>garbage that is not parsed";
    // Four bytes cover exactly "<a/>"; the trailing text would be an invalid second piece if it
    // were read.
    ASSERT_TRUE(parser.parse(xml.data(), 4));
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"start a", "end a"}));
}

TEST_F(SAXParserTest, MalformedDocumentFailsWithoutEvents)
{
    // Some inputs fail only after elements were opened, yet no event may be recorded, so the
    // parser must find the error before it reports anything.
    for (const char* bad : {"<a><b></a>", "<a>", "<a x=\"1></a>", "", "just text", "<a></a><b></b>"}) {
        delegator.events.clear();
        test::GXLogCapture log;
        EXPECT_FALSE(parseText(bad)) << bad;
        EXPECT_TRUE(delegator.events.empty()) << bad;
        EXPECT_TRUE(log.contains("GXSAXParser: malformed XML")) << bad;
    }
}

TEST_F(SAXParserTest, ParsesFilesThroughTheFileUtilities)
{
    test::GXTempDir resources;
    resources.write("maps/m.xml", "<map w=\"2\"></map>");
    resources.write("empty.xml", "");
    static_cast<GXFileUtilsLinux*>(GXFileUtils::sharedFileUtils())->setResourceRootPath(resources.path());

    EXPECT_TRUE(parser.parse("maps/m.xml"));
    EXPECT_EQ(delegator.events, (std::vector<std::string>{"start map w 2", "end map"}));

    delegator.events.clear();
    EXPECT_FALSE(parser.parse("empty.xml"));
    EXPECT_FALSE(parser.parse("missing.xml"));
    EXPECT_TRUE(delegator.events.empty());
}
