#pragma once

#include <cstdint>

#include "engine/foundation/GXAffineTransform.h"
#include "engine/foundation/GXArray.h"
#include "extensions/studio/Armature/GXDatas.h"

class b2Body;
class b2Fixture;

namespace gx::extension {

class GXBone;

// Which fixtures of the colliders meet which: Box2D's collision filter.
class GXColliderFilter {
public:
    GXColliderFilter(uint16_t categoryBits = 0x0001, uint16_t maskBits = 0xFFFF, int16_t groupIndex = 0)
        : m_uCategoryBits(categoryBits), m_uMaskBits(maskBits), m_iGroupIndex(groupIndex)
    {
    }
    virtual ~GXColliderFilter() = default;
    GXColliderFilter(const GXColliderFilter&) = default;
    GXColliderFilter& operator=(const GXColliderFilter&) = default;

    virtual uint16_t getCategoryBits() const { return m_uCategoryBits; }
    virtual void setCategoryBits(uint16_t bits) { m_uCategoryBits = bits; }
    virtual uint16_t getMaskBits() const { return m_uMaskBits; }
    virtual void setMaskBits(uint16_t bits) { m_uMaskBits = bits; }
    virtual int16_t getGroupIndex() const { return m_iGroupIndex; }
    virtual void setGroupIndex(int16_t index) { m_iGroupIndex = index; }

    // Writes the filter into the fixture.
    void updateShape(b2Fixture* fixture) const;

private:
    uint16_t m_uCategoryBits;
    uint16_t m_uMaskBits;
    int16_t m_iGroupIndex;
};

// One contour and the sensor fixture made from it.
class ColliderBody : public GXObject {
public:
    explicit ColliderBody(GXContourData* contourData);
    ~ColliderBody() override;

    virtual b2Fixture* getB2Fixture() const { return m_pFixture; }
    virtual void setB2Fixture(b2Fixture* fixture) { m_pFixture = fixture; }
    GXContourData* getContourData() const { return m_pContourData; }
    void setColliderFilter(const GXColliderFilter& filter) { m_sFilter = filter; }
    const GXColliderFilter& getColliderFilter() const { return m_sFilter; }

private:
    b2Fixture* m_pFixture = nullptr;
    GXColliderFilter m_sFilter;
    GXContourData* m_pContourData;
};

// The contours of one display as sensor fixtures on the armature's body,
// present while the display is the bone's current one and moved with it.
// Contours are in points, fixtures in metres of 32 points.
class GXColliderDetector : public GXObject {
public:
    static GXColliderDetector* create(GXBone* bone);
    ~GXColliderDetector() override;

    virtual bool init();
    virtual bool init(GXBone* bone);

    void addContourData(GXContourData* contourData);
    void addContourDataList(GXArray* contourDataList);
    GXArray* getColliderBodyList() const { return m_pColliderBodyList; }

    virtual void setColliderFilter(const GXColliderFilter& filter);
    virtual const GXColliderFilter& getColliderFilter() const { return m_sFilter; }
    virtual GXBone* getBone() const { return m_pBone; }
    virtual void setBone(GXBone* bone) { m_pBone = bone; }
    virtual b2Body* getBody() const { return m_pBody; }
    // Makes one sensor fixture per contour on the body, replacing earlier
    // ones. A contour Box2D cannot hold (under 3 or over 8 points, not
    // convex, no area) gets no fixture and a log line.
    virtual void setBody(b2Body* body);

    void setActive(bool active);
    bool getActive() const { return m_bActive; }
    // Moves the fixtures' vertices to the contours mapped through t.
    void updateTransform(const GXAffineTransform& t);

private:
    GXColliderFilter m_sFilter;
    GXArray* m_pColliderBodyList = nullptr;
    GXBone* m_pBone = nullptr;
    b2Body* m_pBody = nullptr;
    bool m_bActive = false;
};

}  // namespace gx::extension
