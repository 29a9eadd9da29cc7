/*
 * Checks a draw node that appends each polygon to one growing vertex buffer and draws the whole
 * buffer at once. The tests read the buffer back vertex by vertex, render into a test framebuffer
 * under a pixel projection and compare pixels, and count GL calls to check for one draw per frame
 * and an upload only after the buffer changed. A polygon of n points adds 3*(n-2) fill vertices
 * followed by six per edge. The buffer starts at 512 vertices and keeps its capacity through
 * clear().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/GXDirector.h"
#include "engine/draw_nodes/GXDrawNode.h"
#include "engine/draw_nodes/GXDrawingPrimitives.h"
#include "tests/draw_nodes/DrawNodesFixture.h"
#include "tests/harness/GXGLCallCounter.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using DrawNodeTest = DrawNodesTest;

// Colour components run from 0 to 1; kNone is passed as the border colour wherever no border is
// wanted.
constexpr _gxColor4F kRed{1, 0, 0, 1};
constexpr _gxColor4F kGreen{0, 1, 0, 1};
constexpr _gxColor4F kBlue{0, 0, 1, 1};
constexpr _gxColor4F kNone{0, 0, 0, 0};
// The pixel of an untouched framebuffer: all four bytes zero.
constexpr GXTestPixel kClear{0, 0, 0, 0};

// Corners go (x,y), (x+w,y), (x+w,y+h), (x,y+h), which is counter-clockwise with y pointing up;
// rectangle(0, 0, 10, 20) ends at (0, 20).
std::vector<GXPoint> rectangle(float x, float y, float width, float height)
{
    return {GXPoint(x, y), GXPoint(x + width, y), GXPoint(x + width, y + height), GXPoint(x, y + height)};
}

// Compares position only, allowing 1e-4 per axis for rounding in the offset points.
bool samePosition(const _gxV2F_C4B_T2F& vertex, const GXPoint& point)
{
    return std::fabs(vertex.vertices.x - point.x) < 1e-4f && std::fabs(vertex.vertices.y - point.y) < 1e-4f;
}

// The tests judge a vertex's place across the soft band by this length, and every fill vertex has
// length 0.
float texLength(const _gxV2F_C4B_T2F& vertex)
{
    return std::hypot(vertex.texCoords.u, vertex.texCoords.v);
}

// What one polygon adds to a new node: fill triangles first, half a unit off
// the points without a border (outwards for these counter-clockwise points)
// and on them with one; then two
// triangles per edge whose texture coordinates reach length 1 at the band's
// outer side.
TEST_F(DrawNodeTest, PolygonsBecomeFillAndEdgeTriangles)
{
    // One polygon and what its buffer should hold: vertices is the total count, firstFill the
    // leading fill positions to check, fill and edge the expected colour bytes, and innerTexLength
    // the texture length of the first edge triangle's first vertex.
    struct Case {
        const char* what;
        std::vector<GXPoint> points;
        float borderWidth;
        _gxColor4F borderColor;
        // For the rectangle, 3*(4-2)=6 fill vertices plus 4*6=24 edge vertices give 30; for the
        // triangle, 3 plus 18 give 21, with or without a border.
        unsigned int vertices;
        std::vector<GXPoint> firstFill;
        _gxColor4B fill;
        _gxColor4B edge;
        float innerTexLength;
    } cases[] = {
        {"rectangle without border",
         rectangle(0, 0, 10, 20),
         0,
         kNone,
         30,
         {GXPoint(-0.5f, -0.5f), GXPoint(10.5f, -0.5f), GXPoint(10.5f, 20.5f)},
         {255, 0, 0, 255},
         {255, 0, 0, 255},
         0},
        {"triangle with an opaque border",
         {GXPoint(0, 0), GXPoint(4, 0), GXPoint(0, 4)},
         2,
         kGreen,
         21,
         {GXPoint(0, 0), GXPoint(4, 0), GXPoint(0, 4)},
         {255, 0, 0, 255},
         {0, 255, 0, 255},
         1},
        {"a transparent border is no border",
         {GXPoint(0, 0), GXPoint(4, 0), GXPoint(0, 4)},
         2,
         _gxColor4F{0, 1, 0, 0},
         21,
         {GXPoint(-0.5f, -0.5f)},
         {255, 0, 0, 255},
         {255, 0, 0, 255},
         0},
    };
    // Each case uses a new node, so its buffer starts at index 0 with this polygon's fill.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GXDrawNode* node = GXDrawNode::create();
        ASSERT_NE(node, nullptr);
        node->drawPolygon(c.points.data(), static_cast<unsigned int>(c.points.size()), kRed, c.borderWidth,
                          c.borderColor);
        ASSERT_EQ(node->getBufferCount(), c.vertices);

        const _gxV2F_C4B_T2F* buffer = node->getBuffer();
        // Edge vertices start right after this many fill vertices: 3 points give 3, 4 points give
        // 6.
        const unsigned int fillVertices = 3 * (static_cast<unsigned int>(c.points.size()) - 2);
        for (unsigned int i = 0; i < fillVertices; ++i) {
            EXPECT_EQ(buffer[i].colors.r, c.fill.r);
            EXPECT_EQ(buffer[i].colors.a, c.fill.a);
            // Fill vertices carry zero texture coordinates exactly, so no tolerance is needed.
            EXPECT_EQ(texLength(buffer[i]), 0.0f);
        }
        for (size_t i = 0; i < c.firstFill.size(); ++i) {
            EXPECT_TRUE(samePosition(buffer[i], c.firstFill[i]))
                << "fill vertex " << i << " at (" << buffer[i].vertices.x << ", " << buffer[i].vertices.y << ")";
        }
        // With an opaque border the edge band takes the border colour; with no border, or one of
        // alpha 0, it repeats the fill colour.
        for (unsigned int i = fillVertices; i < c.vertices; ++i) {
            EXPECT_EQ(buffer[i].colors.r, c.edge.r) << "edge vertex " << i;
            EXPECT_EQ(buffer[i].colors.g, c.edge.g) << "edge vertex " << i;
            EXPECT_EQ(buffer[i].colors.a, c.edge.a) << "edge vertex " << i;
        }
        // Each edge's first triangle is (inner0, inner1, outer1).
        EXPECT_NEAR(texLength(buffer[fillVertices]), c.innerTexLength, 1e-5f);
        // Index fillVertices + 2 is outer1 of the first edge, which reaches length 1 in every
        // case.
        EXPECT_NEAR(texLength(buffer[fillVertices + 2]), 1.0f, 1e-5f);
    }
}

TEST_F(DrawNodeTest, ShapesShowAtTheirPlacesWithPremultipliedColours)
{
    // A 100x100 target under a projection of one unit per pixel, so shape coordinates read
    // directly as pixel positions.
    GXTestFramebuffer framebuffer(100, 100);
    gxTestLoadPixelProjection(100, 100);
    GXDrawNode* node = GXDrawNode::create();
    const std::vector<GXPoint> square = rectangle(10, 10, 30, 30);
    node->drawPolygon(square.data(), 4, kRed, 0, kNone);
    const std::vector<GXPoint> triangle = {GXPoint(50, 50), GXPoint(90, 50), GXPoint(50, 90)};
    // Border width 3: pixels at y=51 and y=48, on either side of the bottom edge at y=50, are
    // green, while y=45 is clear.
    node->drawPolygon(triangle.data(), 3, kBlue, 3, kGreen);
    const std::vector<GXPoint> glass = rectangle(10, 60, 20, 20);
    // Half-transparent red ends up premultiplied: 255*0.5 gives about 127 in both red and alpha,
    // as the case list expects.
    node->drawPolygon(glass.data(), 4, _gxColor4F{1, 0, 0, 0.5f}, 0, kNone);

    // A primitive right after the node draws from its own memory, not the node's buffer.
    framebuffer.drawFrames(1, [&] {
        node->draw();
        gxDrawSolidRect(GXPoint(80, 10), GXPoint(90, 20), _gxColor4F{1, 1, 1, 1});
    });

    struct PixelCase {
        const char* what;
        int x, y;
        GXTestPixel expected;
    } cases[] = {
        {"square, lower left inside", 11, 11, {255, 0, 0, 255}},
        {"square, upper right inside", 38, 38, {255, 0, 0, 255}},
        {"square, on the soft band", 25, 10, {255, 0, 0, 255}},
        {"left of the square", 8, 25, kClear},
        {"right of the square", 41, 25, kClear},
        {"triangle's inside", 60, 60, {0, 0, 255, 255}},
        {"border inside the bottom edge", 70, 51, {0, 255, 0, 255}},
        {"border outside the bottom edge", 70, 48, {0, 255, 0, 255}},
        {"below the border", 70, 45, kClear},
        {"border across the long side", 70, 66, {0, 255, 0, 255}},
        {"beyond the long side's border", 75, 75, kClear},
        {"half-transparent red, premultiplied", 20, 70, {127, 0, 0, 127}},
        {"the primitive after the node", 85, 15, {255, 255, 255, 255}},
    };
    // A tolerance of one per channel absorbs rounding such as 127 against 128.
    for (const PixelCase& c : cases) {
        EXPECT_TRUE(framebuffer.pixelNear(c.x, c.y, c.expected, 1)) << c.what;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DrawNodeTest, BufferGrowsByAtLeastDoublingAndClearKeepsIt)
{
    // A fresh node already holds room for 512 vertices.
    GXDrawNode* node = GXDrawNode::create();
    EXPECT_EQ(node->getBufferCapacity(), 512u);
    std::set<unsigned int> capacities{node->getBufferCapacity()};
    // Sixty borderless rectangles of 30 vertices each. The 18th needs 540 > 512, so capacity goes
    // to 1024; the 35th needs 1050 > 1024, so it goes to 2048.
    for (int i = 0; i < 60; ++i) {
        const std::vector<GXPoint> box = rectangle(float(i), 0, 1, 1);
        node->drawPolygon(box.data(), 4, kRed, 0, kNone);
        capacities.insert(node->getBufferCapacity());
    }
    EXPECT_EQ(node->getBufferCount(), 1800u);
    // The set keeps each distinct capacity seen, so any growth step other than doubling would add
    // a value.
    EXPECT_EQ(capacities, (std::set<unsigned int>{512, 1024, 2048}));
    // The first rectangle survived both moves of the buffer.
    EXPECT_TRUE(samePosition(node->getBuffer()[0], GXPoint(-0.5f, -0.5f)));

    // clear() resets the count only; the memory stays.
    node->clear();
    EXPECT_EQ(node->getBufferCount(), 0u);
    EXPECT_EQ(node->getBufferCapacity(), 2048u);

    // A polygon needing more than the capacity grows it by what it needs.
    GXDrawNode* fresh = GXDrawNode::create();
    // 200 points on a circle of radius 40 around (50,50).
    std::vector<GXPoint> circle;
    for (int i = 0; i < 200; ++i) {
        const float angle = 2.0f * 3.14159265f * float(i) / 200.0f;
        circle.emplace_back(50 + 40 * std::cos(angle), 50 + 40 * std::sin(angle));
    }
    fresh->drawPolygon(circle.data(), 200, kRed, 1, kGreen);
    // With a border: 3*198=594 fill vertices plus 200*6=1200 edge vertices give 1794, which is
    // 9*200-6.
    EXPECT_EQ(fresh->getBufferCount(), 9u * 200 - 6);
    // 1794 is more than doubling to 1024 would give, so the capacity grows by the whole need:
    // 512+1794=2306.
    EXPECT_EQ(fresh->getBufferCapacity(), 512u + 1794u);
}

// All shapes go in one draw call, and the buffer goes to GL only after a change.
TEST_F(DrawNodeTest, OneDrawCallAndUploadsOnlyAfterAChange)
{
    GXTestFramebuffer framebuffer(64, 64);
    gxTestLoadPixelProjection(64, 64);
    GXDrawNode* node = GXDrawNode::create();
    // Sixty rectangles of 30 vertices fill 1800 of a 2048 capacity, which is checked again at the
    // end.
    for (int i = 0; i < 60; ++i) {
        const std::vector<GXPoint> box = rectangle(float(i), float(i), 2, 2);
        node->drawPolygon(box.data(), 4, kRed, 0, kNone);
    }

    // uploads is the expected number of glBufferData calls in the frame after change; atTen is the
    // expected pixel at (10,10).
    struct Step {
        const char* what;
        std::function<void()> change;
        unsigned int uploads;
        GXTestPixel atTen;
    } steps[] = {
        {"first draw after adding", [] {}, 1, {255, 0, 0, 255}},
        {"unchanged", [] {}, 0, {255, 0, 0, 255}},
        {"cleared: draws nothing", [&] { node->clear(); }, 1, kClear},
        {"refilled",
         [&] {
             const std::vector<GXPoint> box = rectangle(5, 5, 10, 10);
             node->drawPolygon(box.data(), 4, kGreen, 0, kNone);
         },
         1,
         {0, 255, 0, 255}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Made after the change, so the counter sees only the draw's GL calls.
        GXGLCallCounter calls;
        // Reset so the engine's draw counter covers this frame only.
        g_uDrawCalls = 0;
        framebuffer.drawFrames(1, [&] { node->draw(); });
        // Even the cleared node issues its one DrawArrays.
        EXPECT_EQ(calls.count(GXGLCall::DrawArrays), 1u);
        EXPECT_EQ(calls.count(GXGLCall::BufferData), step.uploads);
        EXPECT_EQ(g_uDrawCalls, 1u);
        EXPECT_TRUE(framebuffer.pixelNear(10, 10, step.atTen, 1));
    }
    // Neither the clear nor the refill shrank the 2048 capacity.
    EXPECT_EQ(node->getBufferCapacity(), 2048u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// One point would write six edge vertices into room for three, and none
// would count down from zero: both are refused, and nothing is lost.
TEST_F(DrawNodeTest, PolygonsOfFewerThanTwoPointsAreRefused)
{
    GXDrawNode* node = GXDrawNode::create();
    const std::vector<GXPoint> box = rectangle(0, 0, 4, 4);
    // A 4-point rectangle whose 30 vertices must survive the refused calls.
    node->drawPolygon(box.data(), 4, kRed, 0, kNone);
    const GXPoint single(3, 3);
    struct Case {
        const char* what;
        const GXPoint* points;
        unsigned int count;
    } cases[] = {
        {"one point", &single, 1},
        {"no points", &single, 0},
        {"no array", nullptr, 3},
    };
    for (const Case& c : cases) {
        // A fresh capture per case, so each case's message is checked on its own.
        GXLogCapture log;
        // An opaque border of width 1, which would otherwise add edge vertices too.
        node->drawPolygon(c.points, c.count, kRed, 1, kGreen);
        EXPECT_TRUE(log.contains("a polygon needs at least 2 points")) << c.what;
        // Still the rectangle's 30 vertices.
        EXPECT_EQ(node->getBufferCount(), 30u) << c.what;
    }
}

}  // namespace
}  // namespace gx::test
