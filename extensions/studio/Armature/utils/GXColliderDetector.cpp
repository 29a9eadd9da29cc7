/*
 * Turns a display's contour polygons into Box2D sensor fixtures and keeps them following the bone.
 * addContourData wraps each contour in a ColliderBody. setBody converts each contour from points
 * to metres, builds a polygon that keeps the contour's vertex order, and attaches it to the body
 * as a sensor whose user data is the bone. Each frame, updateTransform rewrites those vertices
 * from the contour mapped through the bone's transform. setActive removes the fixtures or rebuilds
 * them through setBody, and setColliderFilter passes the collision bits to each ColliderBody and
 * to any fixture it already has.
 */
#include "extensions/studio/Armature/utils/GXColliderDetector.h"

#include <cmath>
#include <vector>

#include <box2d/box2d.h>

#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXBone.h"

namespace gx::extension {

namespace {

// Box2D works in metres, so dividing by this maps a contour point at x = 64 to 2 metres.
constexpr float kPointsPerMetre = 32.0f;

// Keeps the contour's stored order, because updateTransform later writes point i into vertex i.
std::vector<b2Vec2> contourInMetres(GXContourData* contour)
{
    std::vector<b2Vec2> points;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(&contour->vertexList, object)
    {
        auto* vertex = static_cast<GXContourVertex2*>(object);
        points.emplace_back(vertex->x / kPointsPerMetre, vertex->y / kPointsPerMetre);
    }
    return points;
}

// A polygon with its vertices in the contour's own order, so that vertex i
// can follow contour point i each frame. Box2D's own builder takes a convex
// hull, which may reorder or drop points. False when Box2D cannot hold the
// contour: fewer than 3 or more than 8 points, not convex, or no area.
bool polygonInContourOrder(const std::vector<b2Vec2>& points, b2PolygonShape& shape)
{
    const int count = static_cast<int>(points.size());
    if (count < 3 || count > b2_maxPolygonVertices) {
        return false;
    }
    // A fan of triangles from points[0]: each triangle's signed area is summed, and its centroid
    // is weighted by that area. For the square (0,0),(1,0),(1,1),(0,1) the two triangles give an
    // area of 1 and a sum of (0.5, 0.5), so the centroid is (0.5, 0.5).
    float area = 0;
    b2Vec2 centroid(0, 0);
    const b2Vec2 origin = points[0];
    for (int i = 1; i + 1 < count; ++i) {
        const b2Vec2 e1 = points[i] - origin;
        const b2Vec2 e2 = points[i + 1] - origin;
        const float triangle = 0.5f * b2Cross(e1, e2);
        area += triangle;
        centroid += (triangle / 3.0f) * (e1 + e2);
    }
    if (std::fabs(area) <= b2_epsilon) {
        return false;
    }
    // Every turn the same way round, whichever way the contour is wound.
    const float winding = area > 0 ? 1.0f : -1.0f;
    // Each pair of consecutive edges must turn the winding's way. A zero cross product (three
    // points on a line) or a near-zero edge (a repeated point) also rejects the contour.
    for (int i = 0; i < count; ++i) {
        const b2Vec2 edge = points[(i + 1) % count] - points[i];
        const b2Vec2 next = points[(i + 2) % count] - points[(i + 1) % count];
        if (winding * b2Cross(edge, next) <= 0 || edge.LengthSquared() <= b2_epsilon * b2_epsilon) {
            return false;
        }
    }
    shape.m_count = count;
    for (int i = 0; i < count; ++i) {
        shape.m_vertices[i] = points[i];
        const b2Vec2 edge = points[(i + 1) % count] - points[i];
        // Normals point outwards for either winding.
        b2Vec2 normal = winding > 0 ? b2Cross(edge, 1.0f) : b2Cross(1.0f, edge);
        normal.Normalize();
        shape.m_normals[i] = normal;
    }
    shape.m_centroid = origin + (1.0f / area) * centroid;
    return true;
}

}  // namespace

void GXColliderFilter::updateShape(b2Fixture* fixture) const
{
    b2Filter filter;
    filter.categoryBits = m_uCategoryBits;
    filter.maskBits = m_uMaskBits;
    filter.groupIndex = m_iGroupIndex;
    fixture->SetFilterData(filter);
}

ColliderBody::ColliderBody(GXContourData* contourData) : m_pContourData(contourData)
{
    if (m_pContourData) {
        m_pContourData->retain();
    }
}

ColliderBody::~ColliderBody()
{
    if (m_pContourData) {
        m_pContourData->release();
    }
}

GXColliderDetector* GXColliderDetector::create(GXBone* bone)
{
    auto* detector = new GXColliderDetector();
    // Both init overloads always return true, so the result is not checked.
    detector->init(bone);
    detector->autorelease();
    return detector;
}

GXColliderDetector::~GXColliderDetector()
{
    if (m_pColliderBodyList) {
        m_pColliderBodyList->removeAllObjects();
        m_pColliderBodyList->release();
    }
}

bool GXColliderDetector::init()
{
    // Calling init again replaces the list, dropping every contour added so far, and resets the
    // filter to category 1, every mask bit and group 0.
    if (m_pColliderBodyList) {
        m_pColliderBodyList->release();
    }
    m_pColliderBodyList = new GXArray();
    m_sFilter = GXColliderFilter();
    return true;
}

bool GXColliderDetector::init(GXBone* bone)
{
    init();
    m_pBone = bone;
    return true;
}

void GXColliderDetector::addContourData(GXContourData* contourData)
{
    // A new body starts with the default filter, not m_sFilter, so a filter set earlier reaches it
    // only through another setColliderFilter call.
    auto* body = new ColliderBody(contourData);
    m_pColliderBodyList->addObject(body);
    // Gives up the reference taken by new once the list has the body.
    body->release();
}

void GXColliderDetector::addContourDataList(GXArray* contourDataList)
{
    GXObject* object = nullptr;
    GXARRAY_FOREACH(contourDataList, object)
    {
        addContourData(static_cast<GXContourData*>(object));
    }
}

void GXColliderDetector::setColliderFilter(const GXColliderFilter& filter)
{
    m_sFilter = filter;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pColliderBodyList, object)
    {
        auto* colliderBody = static_cast<ColliderBody*>(object);
        colliderBody->setColliderFilter(filter);
        if (colliderBody->getB2Fixture()) {
            filter.updateShape(colliderBody->getB2Fixture());
        }
    }
}

void GXColliderDetector::setActive(bool active)
{
    // Repeating the current state does nothing. Without a body, only the flag changes.
    if (m_bActive == active) {
        return;
    }
    m_bActive = active;
    if (!m_pBody) {
        return;
    }
    if (active) {
        setBody(m_pBody);
        return;
    }
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pColliderBodyList, object)
    {
        auto* colliderBody = static_cast<ColliderBody*>(object);
        if (colliderBody->getB2Fixture()) {
            m_pBody->DestroyFixture(colliderBody->getB2Fixture());
            // Clearing the pointer keeps updateTransform and a later setBody from touching the
            // destroyed fixture.
            colliderBody->setB2Fixture(nullptr);
        }
    }
}

void GXColliderDetector::setBody(b2Body* body)
{
    m_pBody = body;
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pColliderBodyList, object)
    {
        auto* colliderBody = static_cast<ColliderBody*>(object);
        b2PolygonShape shape;
        if (!polygonInContourOrder(contourInMetres(colliderBody->getContourData()), shape)) {
            gxLog("gx: bone '%s': a contour of %u points is no convex polygon of 3 to 8 points; it gets no fixture",
                  m_pBone ? m_pBone->getName().c_str() : "", colliderBody->getContourData()->vertexList.count());
            continue;
        }
        b2FixtureDef fixtureDef;
        fixtureDef.shape = &shape;
        // A sensor reports overlaps to Box2D's contact listener without pushing bodies apart.
        fixtureDef.isSensor = true;
        b2Fixture* fixture = m_pBody->CreateFixture(&fixtureDef);
        // The bone travels with the fixture, so a contact callback can tell which bone was
        // touched.
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(m_pBone);
        // The old fixture goes only after the new one exists. A rejected contour skips this, so it
        // keeps any fixture it had.
        if (colliderBody->getB2Fixture()) {
            m_pBody->DestroyFixture(colliderBody->getB2Fixture());
        }
        colliderBody->setB2Fixture(fixture);
        colliderBody->getColliderFilter().updateShape(fixture);
    }
}

void GXColliderDetector::updateTransform(const GXAffineTransform& t)
{
    // An inactive detector, or one without a body, leaves its fixtures where they are.
    if (!m_bActive || !m_pBody) {
        return;
    }
    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pColliderBodyList, object)
    {
        auto* colliderBody = static_cast<ColliderBody*>(object);
        b2Fixture* fixture = colliderBody->getB2Fixture();
        if (!fixture) {
            continue;
        }
        auto* shape = static_cast<b2PolygonShape*>(fixture->GetShape());
        int i = 0;
        GXObject* vertexObject = nullptr;
        // Vertex i gets contour point i, which matches because polygonInContourOrder kept the
        // order. Under the identity transform, a point at (64, 32) becomes (2, 1) in metres.
        GXARRAY_FOREACH(&colliderBody->getContourData()->vertexList, vertexObject)
        {
            auto* vertex = static_cast<GXContourVertex2*>(vertexObject);
            const GXPoint point = GXPointApplyAffineTransform(GXPoint(vertex->x, vertex->y), t);
            shape->m_vertices[i++] = b2Vec2(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
        }
    }
}

}  // namespace gx::extension
