#pragma once

#include <string>

#include "engine/sprite_nodes/GXSprite.h"
#include "extensions/studio/Armature/GXDatas.h"

namespace gx::extension {

class GXBone;
class GXArmature;

// A sprite display of a bone. It is never drawn as a node: the armature
// appends its quad to the batch of its texture.
class GXSkin : public GXSprite {
public:
    static GXSkin* create();
    // Null when the sprite-frame cache holds no frame of that name.
    static GXSkin* createWithSpriteFrameName(const char* pszSpriteFrameName);

    bool initWithSpriteFrameName(const char* pszSpriteFrameName) override;
    bool initWithFile(const char* pszFilename) override;
    using GXSprite::initWithFile;

    // The display's offset inside its bone.
    virtual const GXBaseData& getSkinData() const { return m_sSkinData; }
    virtual void setSkinData(const GXBaseData& data);
    virtual GXBone* getBone() const { return m_pBone; }
    virtual void setBone(GXBone* bone);
    virtual const std::string& getDisplayName() const { return m_strDisplayName; }

    // Places the quad by the bone's transform within the armature.
    void updateArmatureTransform();
    // Appends the quad to the skin's atlas.
    void updateTransform() override;
    GXAffineTransform getNodeToWorldTransform() override;
    // The skin's transform within the armature.
    const GXAffineTransform& getArmatureTransform() const { return m_sTransform; }

protected:
    GXBaseData m_sSkinData;
    GXBone* m_pBone = nullptr;
    GXArmature* m_pArmature = nullptr;
    GXAffineTransform m_tSkinTransform = GXAffineTransformIdentity;
    std::string m_strDisplayName;
};

}  // namespace gx::extension
