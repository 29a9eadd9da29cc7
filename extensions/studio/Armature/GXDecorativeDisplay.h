/*
 * Holds one display node together with the record it came from and an optional collider detector.
 * The setters retain whatever they are given and release the value it replaces, and the destructor
 * releases all three.
 */
#pragma once

#include "engine/base_nodes/GXNode.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/utils/GXColliderDetector.h"

namespace gx::extension {

// One display a bone can show: its node and the record it was made from.
class GXDecorativeDisplay : public GXObject {
public:
    static GXDecorativeDisplay* create();
    ~GXDecorativeDisplay() override;

    // Nothing to set up; always succeeds.
    virtual bool init() { return true; }
    virtual GXNode* getDisplay() const { return m_pDisplay; }
    virtual void setDisplay(GXNode* display);
    virtual GXDisplayData* getDisplayData() const { return m_pDisplayData; }
    virtual void setDisplayData(GXDisplayData* data);
    virtual GXColliderDetector* getColliderDetector() const { return m_pColliderDetector; }
    virtual void setColliderDetector(GXColliderDetector* detector);

protected:
    GXNode* m_pDisplay = nullptr;
    GXDisplayData* m_pDisplayData = nullptr;
    // Left null by the factory when the texture has no contours.
    GXColliderDetector* m_pColliderDetector = nullptr;
};

}  // namespace gx::extension
