#pragma once

#include "engine/foundation/GXArray.h"
#include "engine/foundation/GXGeometry.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/GXDecorativeDisplay.h"

namespace gx {
class GXSprite;
}

namespace gx::extension {

class GXBone;

// The displays of one bone, by index, and the one it shows now.
class GXDisplayManager : public GXObject {
public:
    static GXDisplayManager* create(GXBone* bone);
    ~GXDisplayManager() override;

    bool init(GXBone* bone);
    virtual void initDisplayList(GXBoneData* boneData);

    // Puts the node in the display at index, or appends it when index is
    // outside the list; replacing the current display shows the node at once.
    void addDisplay(GXNode* display, int index);
    // Shows the display at index; -1 shows nothing. force keeps key frames
    // from changing the display afterwards. An index past the list is logged
    // and ignored.
    void changeDisplayWithIndex(int index, bool force);

    virtual void setCurrentDecorativeDisplay(GXDecorativeDisplay* decoDisplay);
    virtual GXDecorativeDisplay* getCurrentDecorativeDisplay() const { return m_pCurrentDecoDisplay; }
    virtual GXDecorativeDisplay* getDecorativeDisplayByIndex(int index) const;
    GXArray* getDecorativeDisplayList() const { return m_pDecoDisplayList; }
    GXNode* getDisplayRenderNode() const { return m_pDisplayRenderNode; }
    int getDisplayRenderNodeType() const { return m_eDisplayType; }
    int getCurrentDisplayIndex() const { return m_iDisplayIndex; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return m_bVisible; }
    GXRect getBoundingBox();
    virtual bool containPoint(const GXPoint& point);
    virtual bool containPoint(float x, float y);
    virtual bool isForceChangeDisplay() const { return m_bForceChangeDisplay; }
    virtual void setForceChangeDisplay(bool force) { m_bForceChangeDisplay = force; }

protected:
    GXArray* m_pDecoDisplayList = nullptr;
    GXNode* m_pDisplayRenderNode = nullptr;
    int m_eDisplayType = GX_DISPLAY_MAX;
    GXDecorativeDisplay* m_pCurrentDecoDisplay = nullptr;
    int m_iDisplayIndex = -1;
    bool m_bForceChangeDisplay = false;
    bool m_bVisible = true;
    GXBone* m_pBone = nullptr;
};

// Whether the point, given in world space, lies on the sprite's content; the
// point in the sprite's node space goes to outPoint when given.
bool isSpriteContainPoint(GXSprite* sprite, const GXPoint& point, GXPoint* outPoint = nullptr);

}  // namespace gx::extension
