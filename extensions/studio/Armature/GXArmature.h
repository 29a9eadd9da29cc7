#pragma once

#include <set>
#include <string>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "engine/base_nodes/GXProtocols.h"
#include "engine/foundation/GXDictionary.h"
#include "engine/textures/GXTextureAtlas.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/animation/GXArmatureAnimation.h"

namespace gx::extension {

// A skeletal animation on screen: the bones of a named skeleton, each with
// its displays, posed by one movement player. All sprite displays of an
// armature and the armatures nested in it are drawn in as few batches as
// their textures and blend functions allow.
class GXArmature : public GXNodeRGBA, public GXBlendProtocol {
public:
    // Null, with a log line, for a name the data manager does not know. A
    // null or empty name gives an empty armature named "new_armature".
    static GXArmature* create();
    static GXArmature* create(const char* name);
    static GXArmature* create(const char* name, GXBone* parentBone);
    ~GXArmature() override;

    bool init() override;
    virtual bool init(const char* name);
    virtual bool init(const char* name, GXBone* parentBone);

    // A bone whose parent is not in the armature becomes a top bone.
    virtual void addBone(GXBone* bone, const char* parentName);
    virtual GXBone* getBone(const char* name) const;
    virtual void changeBoneParent(GXBone* bone, const char* parentName);
    virtual void removeBone(GXBone* bone, bool recursion);
    GXDictionary* getBoneDic() { return m_pBoneDic; }
    GXArray* getTopBoneList() const { return m_pTopBoneList; }

    // Puts the anchor at the skeleton's origin.
    virtual void updateOffsetPoint();

    void setBlendFunc(const _gxBlendFunc& blendFunc) override { m_sBlendFunc = blendFunc; }
    _gxBlendFunc getBlendFunc() override { return m_sBlendFunc; }

    virtual void setAnimation(GXArmatureAnimation* animation);
    virtual GXArmatureAnimation* getAnimation() const { return m_pAnimation; }
    // The atlas that batches quads of the texture, shared with the parent armature.
    virtual GXTextureAtlas* getTextureAtlasWithTexture(GXTexture2D* texture);

    virtual GXArmatureData* getArmatureData() const { return m_pArmatureData; }
    virtual void setArmatureData(GXArmatureData* armatureData) { m_pArmatureData = armatureData; }
    virtual GXNode* getBatchNode() const { return m_pBatchNode; }
    virtual void setBatchNode(GXNode* batchNode) { m_pBatchNode = batchNode; }
    virtual const std::string& getName() const { return m_strName; }
    virtual void setName(const std::string& name) { m_strName = name; }
    virtual GXTextureAtlas* getTextureAtlas() const { return m_pAtlas; }
    virtual void setTextureAtlas(GXTextureAtlas* atlas) { m_pAtlas = atlas; }
    virtual GXBone* getParentBone() const { return m_pParentBone; }
    virtual void setParentBone(GXBone* parentBone);
    virtual float getVersion() const { return m_fVersion; }
    virtual void setVersion(float version) { m_fVersion = version; }
    virtual bool isArmatureTransformDirty() const { return m_bArmatureTransformDirty; }

    // Counts, on this outermost armature, the bones and displays of the
    // armature named, about to be shown in the bone. False, with one line
    // for the whole tree, once they would pass
    // GXDisplayFactory::kMaxArmatureParts: that armature and every one shown
    // after it are then not made.
    bool countShownArmature(const std::string& name, const GXBone* bone);

    // Binds every display's contours to the body as sensor fixtures that
    // follow the bones; the body's user data becomes this armature.
    virtual void setBody(b2Body* body);
    virtual b2Body* getBody() const { return m_pBody; }
    // The body's first fixture, or null without a body.
    virtual b2Fixture* getShapeList();
    virtual void setColliderFilter(const GXColliderFilter& filter);

    void update(float dt) override;
    void onStartRunning() override;
    void onStopRunning() override;
    void draw() override;
    void drawSubtree() override;
    GXRect getBoundingBox() override;
    GXAffineTransform getNodeToParentTransform() override;

protected:
    GXBone* createBone(const char* boneName);
    GXBone* createBone(const std::string& boneName, std::set<std::string>& creating);
    // Sets up the GL state of a batch: server state, shader and blend.
    void prepareDraw();
    void flushAtlas();

    GXArmatureData* m_pArmatureData = nullptr;
    GXNode* m_pBatchNode = nullptr;
    std::string m_strName;
    GXTextureAtlas* m_pAtlas = nullptr;
    GXBone* m_pParentBone = nullptr;
    float m_fVersion = 0.0f;
    bool m_bArmatureTransformDirty = true;
    GXDictionary* m_pBoneDic = nullptr;
    GXArray* m_pTopBoneList = nullptr;
    _gxBlendFunc m_sBlendFunc;
    GXPoint m_pOffsetPoint;
    GXArmatureAnimation* m_pAnimation = nullptr;
    GXDictionary* m_pTextureAtlasDic = nullptr;
    b2Body* m_pBody = nullptr;
    // Bones and displays of this armature and of every armature shown in it,
    // counted on the outermost one while they are made.
    int m_iPartCount = 0;
    bool m_bPartsRefused = false;
};

}  // namespace gx::extension
