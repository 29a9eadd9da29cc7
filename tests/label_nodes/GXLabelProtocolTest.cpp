/*
 * A minimal subclass keeps its text in a std::string, and the test sets and reads that text back
 * only through a GXLabelProtocol reference.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/label_nodes/GXLabelProtocol.h"

using namespace gx;

namespace {

class TextHolder : public GXLabelProtocol {
public:
    void setString(const char* label) override { m_text = label; }
    const char* getString() override { return m_text.c_str(); }

private:
    std::string m_text;
};

TEST(LabelProtocolTest, TextGoesThroughTheInterface)
{
    TextHolder holder;
    GXLabelProtocol& label = holder;
    label.setString("score 10");
    EXPECT_STREQ(label.getString(), "score 10");
}

}  // namespace
