#pragma once

#include <string>

#include "engine/base_nodes/GXNodeRGBA.h"
#include "extensions/studio/Armature/GXDatas.h"
#include "extensions/studio/Armature/GXDisplayManager.h"

namespace gx::extension {

class GXArmature;
class GXTween;

// One joint of an armature: its key-frame player, the pose that player
// writes, its displays, and its world transform within the armature. A
// bone's scene-graph parent is always its armature; the bone tree lives in
// the parent-bone links and each bone's own list of child bones.
class GXBone : public GXNodeRGBA {
public:
    static GXBone* create();
    static GXBone* create(const char* name);
    ~GXBone() override;

    bool init() override;
    virtual bool init(const char* name);

    // Recomputes the world transform when it or a parent moved, moves the
    // display with it, then updates the child bones.
    void update(float delta) override;
    void setZOrder(int zOrder) override;
    GXAffineTransform getNodeToWorldTransform() override;
    void setOpacity(std::uint8_t opacity) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void setColor(const _gxColor3B& color) override;
    void updateDisplayedColor(const _gxColor3B& parentColor) override;

    void addChildBone(GXBone* child);
    void removeChildBone(GXBone* bone, bool recursion);
    void removeFromParentBone(bool recursion);
    GXArray* getChildBones() const { return m_pChildBones; }

    void addDisplay(GXNode* display, int index);
    void changeDisplayByIndex(int index, bool force);
    GXNode* getDisplayRenderNode();
    int getDisplayRenderNodeType();

    // The fixtures of the current display, or null without a detector.
    GXArray* getColliderBodyList();
    // Reaches the detectors of every display of the bone.
    void setColliderFilter(const GXColliderFilter& filter);
    const GXColliderFilter* getColliderFilter();

    // The display's colour: the armature's displayed colour tinted by the key frames.
    void updateColor();
    void updateZOrder();

    virtual void setTransformDirty(bool dirty) { m_bBoneTransformDirty = dirty; }
    virtual bool isTransformDirty() const { return m_bBoneTransformDirty; }
    virtual void setBlendFunc(const _gxBlendFunc& blendFunc);
    virtual _gxBlendFunc getBlendFunc() const { return m_sBlendFunc; }
    virtual void setBlendDirty(bool dirty) { m_bBlendDirty = dirty; }
    virtual bool isBlendDirty() const { return m_bBlendDirty; }
    virtual GXAffineTransform getNodeToArmatureTransform() const { return m_tWorldTransform; }
    virtual GXBoneData* getBoneData() const { return m_pBoneData; }
    virtual void setBoneData(GXBoneData* boneData);
    virtual GXArmature* getArmature() const { return m_pArmature; }
    virtual void setArmature(GXArmature* armature);
    virtual GXArmature* getChildArmature() const { return m_pChildArmature; }
    virtual void setChildArmature(GXArmature* childArmature);
    virtual GXDisplayManager* getDisplayManager() const { return m_pDisplayManager; }
    virtual bool isIgnoreMovementBoneData() const { return m_bIgnoreMovementBoneData; }
    virtual void setIgnoreMovementBoneData(bool ignore) { m_bIgnoreMovementBoneData = ignore; }
    virtual void applyParentTransform(GXBone* parent);
    virtual GXFrameData* getTweenData() const { return m_pTweenData; }
    virtual const std::string& getName() const { return m_strName; }
    virtual void setName(const std::string& name) { m_strName = name; }
    virtual GXBaseData* getWorldInfo() const { return m_pWorldInfo; }

    GXBone* getParentBone() const { return m_pParentBone; }
    void setParentBone(GXBone* parent) { m_pParentBone = parent; }
    GXTween* getTween() const { return m_pTween; }

protected:
    GXBoneData* m_pBoneData = nullptr;
    GXArmature* m_pArmature = nullptr;
    GXArmature* m_pChildArmature = nullptr;
    GXDisplayManager* m_pDisplayManager = nullptr;
    bool m_bIgnoreMovementBoneData = false;
    GXTween* m_pTween = nullptr;
    GXFrameData* m_pTweenData = nullptr;
    std::string m_strName;
    GXBone* m_pParentBone = nullptr;
    bool m_bBoneTransformDirty = true;
    GXAffineTransform m_tWorldTransform = GXAffineTransformIdentity;
    GXBaseData* m_pWorldInfo = nullptr;
    GXBone* m_pArmatureParentBone = nullptr;
    float m_fDataVersion = 0.0f;
    // Kept apart from the node children: a bone's scene-graph parent is its armature.
    GXArray* m_pChildBones = nullptr;
    _gxBlendFunc m_sBlendFunc;
    bool m_bBlendDirty = false;
};

}  // namespace gx::extension
