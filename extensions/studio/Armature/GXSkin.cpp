/*
 * A sprite that a bone shows, placed by combining its own offset within the bone with the bone's
 * transform in the armature rather than by the scene graph. setSkinData turns the offset record
 * into a local transform. updateArmatureTransform multiplies it by the bone's transform, and
 * updateTransform writes the quad's four corners into the atlas. Without a bone,
 * updateArmatureTransform leaves the transform unchanged, and getNodeToWorldTransform needs a bone
 * that has an armature.
 */
#include "extensions/studio/Armature/GXSkin.h"

#include "engine/sprite_nodes/GXSpriteFrameCache.h"
#include "engine/textures/GXTextureAtlas.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"

namespace gx::extension {

namespace {

// Degrees per radian, 180 divided by pi: the skew values are treated as radians, and node
// rotations are set in degrees.
constexpr float kRadiansToDegrees = 57.29578f;

}  // namespace

GXSkin* GXSkin::create()
{
    auto* skin = new GXSkin();
    if (skin->init()) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

GXSkin* GXSkin::createWithSpriteFrameName(const char* pszSpriteFrameName)
{
    auto* skin = new GXSkin();
    if (skin->initWithSpriteFrameName(pszSpriteFrameName)) {
        skin->autorelease();
        return skin;
    }
    delete skin;
    return nullptr;
}

bool GXSkin::initWithSpriteFrameName(const char* pszSpriteFrameName)
{
    GXSpriteFrame* frame = GXSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(pszSpriteFrameName);
    // A missing frame fails the init, and the create function then deletes the skin and returns
    // null.
    if (!frame || !initWithSpriteFrame(frame)) {
        return false;
    }
    m_strDisplayName = pszSpriteFrameName;
    return true;
}

bool GXSkin::initWithFile(const char* pszFilename)
{
    if (!GXSprite::initWithFile(pszFilename)) {
        return false;
    }
    m_strDisplayName = pszFilename;
    return true;
}

void GXSkin::setSkinData(const GXBaseData& data)
{
    m_sSkinData = data;
    setScaleX(data.scaleX);
    setScaleY(data.scaleY);
    // Skew X goes to rotation X as it is, and skew Y goes to rotation Y with its sign flipped. For
    // example, skewY 0.5 gives a Y rotation of about -28.65 degrees.
    setRotationX(data.skewX * kRadiansToDegrees);
    setRotationY(-data.skewY * kRadiansToDegrees);
    setPosition(GXPoint(data.x, data.y));
    // The local transform is captured here. The quad is placed from m_sTransform, which is built
    // from this capture and not from the node's later state.
    m_tSkinTransform = getNodeToParentTransform();
    updateArmatureTransform();
}

void GXSkin::updateArmatureTransform()
{
    if (!m_pBone) {
        return;
    }
    m_sTransform = GXAffineTransformConcat(m_tSkinTransform, m_pBone->getNodeToArmatureTransform());
    // When the armature draws through a batch node, the armature's own node-to-parent transform is
    // folded in as well, so the quad lands in the space of the armature's parent.
    if (m_pArmature && m_pArmature->getBatchNode()) {
        m_sTransform = GXAffineTransformConcat(m_sTransform, m_pArmature->getNodeToParentTransform());
    }
}

void GXSkin::setBone(GXBone* bone)
{
    m_pBone = bone;
    // A null bone, or a bone without an armature, keeps the earlier armature pointer.
    if (GXArmature* armature = m_pBone ? m_pBone->getArmature() : nullptr) {
        m_pArmature = armature;
        if (m_pobTexture) {
            setTextureAtlas(armature->getTextureAtlasWithTexture(m_pobTexture));
        }
    }
}

void GXSkin::updateTransform()
{
    if (!isVisible()) {
        // A hidden skin writes a quad collapsed to the origin rather than skipping the write, so
        // its atlas slot is still filled.
        m_sQuad.br.vertices = m_sQuad.tl.vertices = m_sQuad.tr.vertices = m_sQuad.bl.vertices = {0, 0, 0};
    } else {
        const GXSize& size = m_obTextureRect.size;
        const float x1 = m_obOffsetPosition.x;
        const float y1 = m_obOffsetPosition.y;
        const float x2 = x1 + size.width;
        const float y2 = y1 + size.height;
        const GXAffineTransform& t = m_sTransform;
        // Applies the affine transform to one corner. With a=d=1, b=c=0 and tx=5, corner (10,20)
        // becomes (15,20).
        auto corner = [&](float x, float y) {
            return _gxVertex3F{x * t.a + y * t.c + t.tx, x * t.b + y * t.d + t.ty, m_fVertexZ};
        };
        m_sQuad.bl.vertices = corner(x1, y1);
        m_sQuad.br.vertices = corner(x2, y1);
        m_sQuad.tl.vertices = corner(x1, y2);
        m_sQuad.tr.vertices = corner(x2, y2);
    }
    if (m_pobTextureAtlas) {
        // Writing at index getTotalQuads() appends after the quads already in the atlas.
        m_pobTextureAtlas->updateQuad(&m_sQuad, m_pobTextureAtlas->getTotalQuads());
    }
}

GXAffineTransform GXSkin::getNodeToWorldTransform()
{
    return GXAffineTransformConcat(m_sTransform, m_pBone->getArmature()->getNodeToWorldTransform());
}

}  // namespace gx::extension
