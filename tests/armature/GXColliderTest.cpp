/*
 * Tests the Box2D side of armatures, with positions converted at 32 points per metre. Binding a
 * body gives one sensor fixture per contour, with the bone's address stored in the fixture's user
 * data and the armature's address in the body's. Display switches change which fixtures a bone
 * keeps, and updates move the fixture vertices to world positions. The tests also cover filters
 * reaching every fixture, contacts that report which bone was hit, and contours Box2D cannot hold
 * being skipped with a log line. Each test gets a fresh walker and a kinematic body from the
 * fixture, and must bind the body with setBody before any fixture exists.
 */
#include <gtest/gtest.h>

#include <vector>

#include <box2d/box2d.h>

#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "tests/armature/ArmatureSceneSupport.h"
#include "tests/armature/ArmatureTestSupport.h"
#include "tests/harness/GXLogCapture.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// Dividing points by 32 gives metres: for example, the body pivot at (320, 200) lies at (10, 6.25)
// m.
constexpr float kPointsPerMetre = 32.0f;

// Box2D keeps fixtures as a linked list, and this copies it in list order.
std::vector<b2Fixture*> fixturesOf(b2Body* body)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixtures.push_back(fixture);
    }
    return fixtures;
}

std::vector<b2Fixture*> fixturesOfBone(b2Body* body, GXBone* bone)
{
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture : fixturesOf(body)) {
        // A fixture belongs to a bone when its user data pointer equals that bone's address.
        if (fixture->GetUserData().pointer == reinterpret_cast<uintptr_t>(bone)) {
            fixtures.push_back(fixture);
        }
    }
    return fixtures;
}

// The walker at (320, 160) with a kinematic body at the world's origin.
class ColliderTest : public ArmatureSceneTest {
protected:
    void SetUp() override
    {
        ArmatureSceneTest::SetUp();
        m_pArmature = GXArmature::create("walker");
        ASSERT_NE(m_pArmature, nullptr);
        // The retain keeps the armature alive across ticks for the whole test, and the release in
        // TearDown balances it.
        m_pArmature->retain();
        m_pArmature->setPosition(GXPoint(320, 160));
        b2BodyDef bodyDef;
        // A kinematic body ignores the world's gravity, so only the armature's updates move its
        // fixtures.
        bodyDef.type = b2_kinematicBody;
        m_pBody = m_world.CreateBody(&bodyDef);
    }
    void TearDown() override
    {
        // The body goes first, while the armature it points at is still alive.
        m_world.DestroyBody(m_pBody);
        m_pArmature->release();
        ArmatureSceneTest::TearDown();
    }

    // Gravity of -10 on y is used only by the dynamic ball in the contact test.
    b2World m_world{b2Vec2(0, -10)};
    b2Body* m_pBody = nullptr;
    GXArmature* m_pArmature = nullptr;
};

TEST_F(ColliderTest, BindingGivesEveryContourASensor)
{
    // Binding also stores the armature's address in the body's user data, which the contact test
    // uses to tell whose sensor was hit.
    m_pArmature->setBody(m_pBody);
    EXPECT_EQ(m_pBody->GetUserData().pointer, reinterpret_cast<uintptr_t>(m_pArmature));
    // Body, arm, and the head's two displays, shown or not; the badge's
    // nested armature has no contour of this armature's own.
    const std::vector<b2Fixture*> fixtures = fixturesOf(m_pBody);
    // Every fixture is a sensor that carries a bone pointer, so nothing collides physically and
    // each hit can be traced to a bone.
    EXPECT_EQ(fixtures.size(), 4u);
    for (b2Fixture* fixture : fixtures) {
        EXPECT_TRUE(fixture->IsSensor());
        EXPECT_NE(fixture->GetUserData().pointer, 0u);
    }
    EXPECT_EQ(fixturesOfBone(m_pBody, m_pArmature->getBone("head")).size(), 2u);
    EXPECT_EQ(fixturesOfBone(m_pBody, m_pArmature->getBone("badge")).size(), 0u);
    // The armature's shape list is the head of the body's fixture list.
    EXPECT_EQ(m_pArmature->getShapeList(), m_pBody->GetFixtureList());

    // Binding the same body again adds no fixtures.
    m_pArmature->setBody(m_pBody);
    EXPECT_EQ(fixturesOf(m_pBody).size(), 4u) << "the same body again changes nothing";
}

TEST_F(ColliderTest, OnlyTheShownDisplayKeepsItsFixtures)
{
    m_pArmature->setBody(m_pBody);
    GXBone* head = m_pArmature->getBone("head");
    // Switching to the star leaves the head with one fixture, the star's triangle of 3 vertices.
    head->changeDisplayByIndex(1, true);
    std::vector<b2Fixture*> fixtures = fixturesOfBone(m_pBody, head);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[0]->GetShape())->m_count, 3) << "the star's triangle";

    // Switching back gives the head's square of 4 vertices, again only one fixture.
    head->changeDisplayByIndex(0, true);
    fixtures = fixturesOfBone(m_pBody, head);
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(static_cast<b2PolygonShape*>(fixtures[0]->GetShape())->m_count, 4) << "the head's square again";

    GXColliderDetector* detector = head->getDisplayManager()->getCurrentDecorativeDisplay()->getColliderDetector();
    // Setting an already active detector active again must not add fixtures.
    detector->setActive(true);
    EXPECT_EQ(fixturesOfBone(m_pBody, head).size(), 1u) << "active again changes nothing";
}

TEST_F(ColliderTest, FixturesFollowTheBonesInContourOrder)
{
    m_pArmature->setBody(m_pBody);
    // A zero-time update places the bones before their positions are read.
    m_pArmature->update(0);
    // Pivots at the bones: body (0, 40), head (0, 68), arm (20, 40) from the
    // skeleton's origin at (320, 160). Each list is the contour as stored.
    struct Case {
        const char* bone;
        GXPoint pivot;
        std::vector<GXPoint> contour;
    };
    // Each contour point is an offset from its bone's pivot, and the world vertex is (pivot +
    // offset) / 32. For example, the body's first vertex is ((320-16)/32, (200+16)/32) = (9.5,
    // 6.75) m.
    const Case cases[] = {
        {"body", {320, 200}, {{-16, 16}, {16, 16}, {16, -16}, {-16, -16}}},
        {"head", {320, 228}, {{8, -8}, {8, 8}, {-8, 8}, {-8, -8}}},
        {"arm", {340, 200}, {{-4, 0}, {0, -12}, {4, -4}, {4, 4}, {0, 12}}},
    };
    // The checks run once in place and once after moving the armature 64 points right, so stale
    // vertices would fail the shifted pass.
    for (float shift : {0.0f, 64.0f}) {
        m_pArmature->setPosition(GXPoint(320 + shift, 160));
        // Drawing a frame takes the moved transform; the next step moves the fixtures.
        m_pArmature->getNodeToParentTransform();
        m_pArmature->update(1.0f / 60.0f);
        for (const Case& c : cases) {
            // The head also keeps the fixture of its star, bound but never shown.
            const b2PolygonShape* shape = nullptr;
            for (b2Fixture* fixture : fixturesOfBone(m_pBody, m_pArmature->getBone(c.bone))) {
                const auto* polygon = static_cast<b2PolygonShape*>(fixture->GetShape());
                // The polygon is chosen by its vertex count, because the head also holds the
                // star's triangle next to its square.
                shape = polygon->m_count == static_cast<int>(c.contour.size()) ? polygon : shape;
            }
            ASSERT_NE(shape, nullptr) << c.bone;
            for (size_t i = 0; i < c.contour.size(); ++i) {
                // Vertex i must match contour point i, so the stored order has to be kept.
                EXPECT_NEAR(shape->m_vertices[i].x, (c.pivot.x + shift + c.contour[i].x) / kPointsPerMetre, 1e-4f)
                    << c.bone << " vertex " << i << " shifted " << shift;
                EXPECT_NEAR(shape->m_vertices[i].y, (c.pivot.y + c.contour[i].y) / kPointsPerMetre, 1e-4f)
                    << c.bone << " vertex " << i << " shifted " << shift;
            }
        }
    }

    // A probe at the body's new centre meets it; one at the old centre does not.
    const b2Fixture* body = fixturesOfBone(m_pBody, m_pArmature->getBone("body"))[0];
    b2CircleShape probe;
    // A probe of 0.05 m is 1.6 points wide, far inside the body's 32-point square.
    probe.m_radius = 0.05f;
    const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
    // The body centre moved to 320 + 64 = 384 points, which is 12 m on x, at 6.25 m on y.
    const b2Transform atNew(b2Vec2(384 / kPointsPerMetre, 200 / kPointsPerMetre), b2Rot(0));
    const b2Transform atOld(b2Vec2(320 / kPointsPerMetre, 200 / kPointsPerMetre), b2Rot(0));
    // The body's shape gets the identity transform because its vertices are already in world
    // metres.
    EXPECT_TRUE(b2TestOverlap(body->GetShape(), 0, &probe, 0, identity, atNew));
    EXPECT_FALSE(b2TestOverlap(body->GetShape(), 0, &probe, 0, identity, atOld));
}

TEST_F(ColliderTest, AFilterReachesEveryFixture)
{
    m_pArmature->setBody(m_pBody);
    // In Box2D a negative group index stops fixtures of the same group from ever colliding,
    // whatever their category and mask bits.
    m_pArmature->setColliderFilter(GXColliderFilter(0x0004, 0x0002, -3));
    for (b2Fixture* fixture : fixturesOf(m_pBody)) {
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0002);
        EXPECT_EQ(fixture->GetFilterData().groupIndex, -3);
    }
    const GXColliderFilter* filter = m_pArmature->getBone("body")->getColliderFilter();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getMaskBits(), 0x0002);
    // The badge has no contour of its own, so it has no filter either.
    EXPECT_EQ(m_pArmature->getBone("badge")->getColliderFilter(), nullptr);
}

// Records the first contact that begins.
class ContactRecorder : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override
    {
        if (!sensor) {
            // Of the two fixtures, the ball's is not a sensor, so the one that is belongs to the
            // armature.
            sensor = contact->GetFixtureA()->IsSensor() ? contact->GetFixtureA() : contact->GetFixtureB();
        }
    }
    b2Fixture* sensor = nullptr;
};

TEST_F(ColliderTest, ABallFallsThroughASensorAndIsReported)
{
    m_pArmature->setBody(m_pBody);
    ContactRecorder recorder;
    m_world.SetContactListener(&recorder);

    // A ball above the body's square, falling straight down through it.
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    // The ball starts at (320, 280) points, 80 above the body's centre, right over both the head
    // at 228 and the body at 200.
    ballDef.position.Set(320 / kPointsPerMetre, 280 / kPointsPerMetre);
    b2Body* ball = m_world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = 0.2f;
    ball->CreateFixture(&circle, 1.0f);

    // The loop stops at the first contact, or after 120 steps, which is two seconds at 60 steps a
    // second.
    for (int step = 0; step < 120 && !recorder.sensor; ++step) {
        m_pArmature->update(1.0f / 60.0f);
        // The vertices alone do not move the broad phase: the body is placed each step.
        m_pBody->SetTransform(m_pBody->GetPosition(), 0);
        // Each step uses 8 velocity iterations and 3 position iterations.
        m_world.Step(1.0f / 60.0f, 8, 3);
    }
    ASSERT_NE(recorder.sensor, nullptr);
    EXPECT_EQ(recorder.sensor->GetBody()->GetUserData().pointer, reinterpret_cast<uintptr_t>(m_pArmature));
    auto* bone = reinterpret_cast<GXBone*>(recorder.sensor->GetUserData().pointer);
    ASSERT_NE(bone, nullptr);
    // The ball may reach the head or the body first, so both are accepted.
    EXPECT_TRUE(bone->getName() == "head" || bone->getName() == "body") << bone->getName();

    for (int step = 0; step < 30; ++step) {
        m_world.Step(1.0f / 60.0f, 8, 3);
    }
    // Box2D sensors report contacts but give no collision response, so the ball keeps only its
    // vertical motion.
    EXPECT_FLOAT_EQ(ball->GetLinearVelocity().x, 0) << "a sensor does not push";
    // Ending below the body's centre at 200 points shows the ball fell through instead of resting
    // on top.
    EXPECT_LT(ball->GetPosition().y, 200 / kPointsPerMetre) << "it went on falling through";
    // The listener is cleared before the recorder on the stack goes out of scope.
    m_world.SetContactListener(nullptr);
    m_world.DestroyBody(ball);
}

class BadContourTest : public ColliderTest {};

TEST_F(BadContourTest, ContoursBox2DCannotHoldGetNoFixture)
{
    GXTempDir dir;
    // The file has four contours: a two-point line, a nine-point polygon that is more than Box2D's
    // default of 8 polygon vertices, a four-point outline that bends inward at (1, 1), and a plain
    // triangle.
    const std::string path = dir.write("bad.ExportJson", R"({
        "armature_data":[{"name":"bad","version":1.2,"bone_data":[{"name":"b","display_data":[{"name":"body.png"}]}]}],
        "texture_data":[{"name":"body","pX":0.5,"pY":0.5,"contour_data":[
            {"vertex":[{"x":0,"y":0},{"x":4,"y":0}]},
            {"vertex":[{"x":1,"y":0},{"x":2,"y":0},{"x":3,"y":1},{"x":3,"y":2},{"x":2,"y":3},{"x":1,"y":3},
                       {"x":0,"y":2},{"x":0,"y":1},{"x":0.5,"y":0.2}]},
            {"vertex":[{"x":0,"y":0},{"x":4,"y":0},{"x":1,"y":1},{"x":0,"y":4}]},
            {"vertex":[{"x":0,"y":0},{"x":4,"y":0},{"x":0,"y":4}]}]}]})");
    GXArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(path.c_str());
    GXArmature* armature = GXArmature::create("bad");
    ASSERT_NE(armature, nullptr);
    b2BodyDef bodyDef;
    // A default body definition is static, which is enough because nothing is stepped here.
    b2Body* body = m_world.CreateBody(&bodyDef);
    GXLogCapture log;
    armature->setBody(body);
    EXPECT_EQ(fixturesOf(body).size(), 1u) << "only the triangle";
    int lines = 0;
    for (const std::string& line : log.lines()) {
        lines += line.find("gets no fixture") != std::string::npos ? 1 : 0;
    }
    // One log line for each of the three contours that were refused.
    EXPECT_EQ(lines, 3);
    m_world.DestroyBody(body);
    // The file is unregistered so later tests in the process do not see the "bad" armature.
    GXArmatureDataManager::sharedArmatureDataManager()->removeArmatureFileInfo(path.c_str());
}

}  // namespace
}  // namespace gx::test
