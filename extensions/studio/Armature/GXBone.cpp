/*
 * A bone node that turns its key-frame pose into a world transform and keeps its display in step
 * with it. On each update, when it or a parent is dirty, it combines the pose the tween wrote into
 * m_pTweenData with its own node transform and its parent's world info. The result goes into
 * m_pWorldInfo and a matrix, and then the current display and each child bone are updated. init
 * creates the tween data, bone data, tween, display manager and world info, and the destructor
 * releases them. setArmature supplies the animation, the data version and the outer bone that
 * update reads. Colour and opacity reach the render node tinted by the key frame.
 */
#include "extensions/studio/Armature/GXBone.h"

#include <vector>

#include "engine/platform/GXGL.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXDisplayFactory.h"
#include "extensions/studio/Armature/animation/GXTween.h"
#include "extensions/studio/Armature/utils/GXTransformHelp.h"

namespace gx::extension {

namespace {

// From this version on, key frames are relative to the bone's rest pose.
constexpr float kVersionRelativeFrames = 0.3f;

}  // namespace

GXBone* GXBone::create()
{
    // The bone's name stays empty.
    return create(nullptr);
}

GXBone* GXBone::create(const char* name)
{
    auto* bone = new GXBone();
    // On success the caller gets an autoreleased bone; otherwise it is deleted and null is
    // returned.
    if (bone->init(name)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

GXBone::~GXBone()
{
    // The child-bone array exists only once addChildBone has run.
    if (m_pChildBones) {
        m_pChildBones->release();
    }
    // m_pArmature and the two parent-bone links are not released here: their setters never retain
    // them.
    for (GXObject* owned : {static_cast<GXObject*>(m_pTweenData), static_cast<GXObject*>(m_pTween),
                            static_cast<GXObject*>(m_pDisplayManager), static_cast<GXObject*>(m_pWorldInfo),
                            static_cast<GXObject*>(m_pBoneData), static_cast<GXObject*>(m_pChildArmature)}) {
        if (owned) {
            owned->release();
        }
    }
}

bool GXBone::init()
{
    return init(nullptr);
}

bool GXBone::init(const char* name)
{
    GXNodeRGBA::init();
    if (name) {
        m_strName = name;
    }
    // Default blend for premultiplied alpha; setBlendFunc changes it and marks it dirty.
    m_sBlendFunc = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    m_pTweenData = new GXFrameData();
    m_pBoneData = new GXBoneData();
    // Sets up displayDataList before any display data is added.
    m_pBoneData->init();
    m_pTween = new GXTween();
    // The tween and the display manager keep a pointer back to this bone.
    m_pTween->init(this);
    m_pDisplayManager = new GXDisplayManager();
    m_pDisplayManager->init(this);
    m_pWorldInfo = new GXBaseData();
    return true;
}

void GXBone::setBoneData(GXBoneData* boneData)
{
    // A null record is ignored and the current one stays.
    if (!boneData) {
        return;
    }
    // Retaining before releasing keeps the record alive when the bone's own record is passed
    // again.
    boneData->retain();
    if (m_pBoneData) {
        m_pBoneData->release();
    }
    m_pBoneData = boneData;
    m_strName = m_pBoneData->name;
    m_nZOrder = m_pBoneData->zOrder;
    // Rebuilds the bone's displays from the new record's display list.
    m_pDisplayManager->initDisplayList(boneData);
}

void GXBone::setArmature(GXArmature* armature)
{
    m_pArmature = armature;
    if (m_pArmature) {
        m_pTween->setAnimation(m_pArmature->getAnimation());
        // Without armature data the version is 0, which is below the relative-frame version, so
        // key frames are used as absolute values.
        m_fDataVersion = m_pArmature->getArmatureData() ? m_pArmature->getArmatureData()->dataVersion : 0.0f;
        // The bone that this bone's armature hangs from, if any; update uses it for bones that
        // have no parent bone in their own armature.
        m_pArmatureParentBone = m_pArmature->getParentBone();
    } else {
        m_pArmatureParentBone = nullptr;
    }
}

void GXBone::update(float delta)
{
    if (m_pParentBone) {
        // A parent updates its children before it clears its own flag, so a child still sees the
        // flag set while the parent is being processed.
        m_bBoneTransformDirty = m_bBoneTransformDirty || m_pParentBone->isTransformDirty();
    }
    // Bones of a nested armature also become dirty when the outer bone they hang from moves.
    if (m_pArmatureParentBone && !m_bBoneTransformDirty) {
        m_bBoneTransformDirty = m_pArmatureParentBone->isTransformDirty();
    }

    if (m_bBoneTransformDirty) {
        // Newer key frames are relative to the rest pose, scales as offsets
        // from 1. They are combined into a copy, so the tween data stays
        // relative however often a parent makes this bone dirty.
        GXBaseData pose;
        pose.copy(m_pTweenData);
        if (m_fDataVersion >= kVersionRelativeFrames) {
            GXTransformHelp::nodeConcat(pose, *m_pBoneData);
            pose.scaleX -= 1;
            pose.scaleY -= 1;
        }

        // Example: pose x 5 plus node position x 10 gives world x 15; scales multiply, and
        // rotation adds into skew x but is subtracted from skew y.
        m_pWorldInfo->x = pose.x + m_obPosition.x;
        m_pWorldInfo->y = pose.y + m_obPosition.y;
        m_pWorldInfo->scaleX = pose.scaleX * m_fScaleX;
        m_pWorldInfo->scaleY = pose.scaleY * m_fScaleY;
        m_pWorldInfo->skewX = pose.skewX + m_fSkewX + m_fRotationX;
        m_pWorldInfo->skewY = pose.skewY + m_fSkewY - m_fRotationY;

        // Only one parent is applied: a bone inside the same armature takes precedence over the
        // outer armature's bone.
        if (m_pParentBone) {
            applyParentTransform(m_pParentBone);
        } else if (m_pArmatureParentBone) {
            applyParentTransform(m_pArmatureParentBone);
        }

        GXTransformHelp::nodeToMatrix(*m_pWorldInfo, m_tWorldTransform);
        if (m_pArmatureParentBone) {
            // For a nested armature the matrix also carries that armature's own placement under
            // its parent.
            m_tWorldTransform = GXAffineTransformConcat(m_tWorldTransform, m_pArmature->getNodeToParentTransform());
        }
    }

    // Runs even when nothing moved, so nested armatures and particles keep stepping; an
    // armature-wide move also counts as dirty.
    GXDisplayFactory::updateDisplay(this, delta,
                                    m_bBoneTransformDirty || (m_pArmature && m_pArmature->isArmatureTransformDirty()));

    GXObject* object = nullptr;
    GXARRAY_FOREACH(m_pChildBones, object)
    {
        static_cast<GXBone*>(object)->update(delta);
    }
    // Cleared only after the children ran, so that they could read it.
    m_bBoneTransformDirty = false;
}

void GXBone::applyParentTransform(GXBone* parent)
{
    // The position goes through the linear part of the parent's matrix and is then offset by the
    // parent's world position, not by the matrix translation.
    const float x = m_pWorldInfo->x;
    const float y = m_pWorldInfo->y;
    const GXAffineTransform& parentTransform = parent->m_tWorldTransform;
    const GXBaseData* parentInfo = parent->m_pWorldInfo;
    // Example: an identity parent matrix with parent x 3 moves a child at x 2 to x 5.
    m_pWorldInfo->x = x * parentTransform.a + y * parentTransform.c + parentInfo->x;
    m_pWorldInfo->y = x * parentTransform.b + y * parentTransform.d + parentInfo->y;
    m_pWorldInfo->scaleX *= parentInfo->scaleX;
    m_pWorldInfo->scaleY *= parentInfo->scaleY;
    m_pWorldInfo->skewX += parentInfo->skewX;
    m_pWorldInfo->skewY += parentInfo->skewY;
}

void GXBone::updateDisplayedColor(const _gxColor3B& parentColor)
{
    // The real colour is reset to white before the base class combines it with the parent's
    // colour.
    m_tRealColor = {255, 255, 255};
    GXNodeRGBA::updateDisplayedColor(parentColor);
    updateColor();
}

void GXBone::updateDisplayedOpacity(std::uint8_t parentOpacity)
{
    m_cRealOpacity = 255;
    GXNodeRGBA::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void GXBone::setColor(const _gxColor3B& color)
{
    GXNodeRGBA::setColor(color);
    updateColor();
}

void GXBone::setOpacity(std::uint8_t opacity)
{
    GXNodeRGBA::setOpacity(opacity);
    updateColor();
}

void GXBone::updateColor()
{
    // Only render nodes that implement the colour protocol are tinted; when there is no display,
    // or it lacks the protocol, nothing happens.
    auto* rgba = dynamic_cast<GXRGBAProtocol*>(getDisplayRenderNode());
    if (!rgba) {
        return;
    }
    // Example: a channel of 200 with a key-frame value of 128 gives 200*128/255 = 100 in integer
    // arithmetic.
    auto tint = [](int channel, int keyFrame) { return static_cast<std::uint8_t>(channel * keyFrame / 255); };
    rgba->setColor({tint(m_tDisplayedColor.r, m_pTweenData->red), tint(m_tDisplayedColor.g, m_pTweenData->green),
                    tint(m_tDisplayedColor.b, m_pTweenData->blue)});
    rgba->setOpacity(tint(m_cDisplayedOpacity, m_pTweenData->alpha));
}

void GXBone::updateZOrder()
{
    if (m_fDataVersion >= kVersionRelativeFrames) {
        // Relative data: frame z 2 on a bone at rest z 5 gives 7.
        setZOrder(m_pTweenData->zOrder + m_pBoneData->zOrder);
    } else {
        setZOrder(m_pTweenData->zOrder);
    }
}

void GXBone::setZOrder(int zOrder)
{
    // The base setter is called only when the value changes.
    if (m_nZOrder != zOrder) {
        GXNode::setZOrder(zOrder);
    }
}

void GXBone::addChildBone(GXBone* child)
{
    // The array is created on the first child, with room for 4.
    if (!m_pChildBones) {
        m_pChildBones = new GXArray();
        m_pChildBones->initWithCapacity(4);
    }
    // Adding a bone that is already a child changes nothing.
    if (!m_pChildBones->containsObject(child)) {
        m_pChildBones->addObject(child);
        child->setParentBone(this);
    }
}

void GXBone::removeChildBone(GXBone* bone, bool recursion)
{
    // Does nothing unless bone is a direct child of this bone.
    if (!m_pChildBones || !m_pChildBones->containsObject(bone)) {
        return;
    }
    // With recursion, descendants are unlinked depth first, and each loses its current display.
    if (recursion && bone->m_pChildBones) {
        // The list shrinks as each child goes, so the walk is over a snapshot
        // of the pointers: bones themselves cannot be copied.
        const std::vector<GXObject*> grandChildren(bone->m_pChildBones->begin(), bone->m_pChildBones->end());
        for (GXObject* object : grandChildren) {
            bone->removeChildBone(static_cast<GXBone*>(object), recursion);
        }
    }
    bone->setParentBone(nullptr);
    bone->getDisplayManager()->setCurrentDecorativeDisplay(nullptr);
    // removeObject comes last, so the calls above still reach the bone even if the array's
    // reference is its last.
    m_pChildBones->removeObject(bone);
}

void GXBone::removeFromParentBone(bool recursion)
{
    // Does nothing for a bone without a parent bone.
    if (m_pParentBone) {
        m_pParentBone->removeChildBone(this, recursion);
    }
}

void GXBone::setChildArmature(GXArmature* childArmature)
{
    // Passing the armature already held is a no-op.
    if (m_pChildArmature == childArmature) {
        return;
    }
    // The old armature's link back to this bone is cleared only when the slot is being emptied,
    // not when another armature replaces it.
    if (!childArmature && m_pChildArmature) {
        m_pChildArmature->setParentBone(nullptr);
    }
    if (childArmature) {
        childArmature->retain();
    }
    if (m_pChildArmature) {
        m_pChildArmature->release();
    }
    m_pChildArmature = childArmature;
}

void GXBone::setBlendFunc(const _gxBlendFunc& blendFunc)
{
    // The dirty flag is raised only on a real change; setBlendDirty clears it.
    if (m_sBlendFunc.src != blendFunc.src || m_sBlendFunc.dst != blendFunc.dst) {
        m_sBlendFunc = blendFunc;
        m_bBlendDirty = true;
    }
}

GXAffineTransform GXBone::getNodeToWorldTransform()
{
    // Needs an armature: the bone's armature-space matrix followed by the armature's own transform
    // to world space.
    return GXAffineTransformConcat(m_tWorldTransform, m_pArmature->getNodeToWorldTransform());
}

void GXBone::addDisplay(GXNode* display, int index)
{
    m_pDisplayManager->addDisplay(display, index);
}

void GXBone::changeDisplayByIndex(int index, bool force)
{
    m_pDisplayManager->changeDisplayWithIndex(index, force);
}

namespace {

// Null when there is no current display or the current display has no detector.
GXColliderDetector* currentDetector(GXDisplayManager* displays)
{
    GXDecorativeDisplay* current = displays->getCurrentDecorativeDisplay();
    return current ? current->getColliderDetector() : nullptr;
}

}  // namespace

GXArray* GXBone::getColliderBodyList()
{
    GXColliderDetector* detector = currentDetector(m_pDisplayManager);
    return detector ? detector->getColliderBodyList() : nullptr;
}

const GXColliderFilter* GXBone::getColliderFilter()
{
    GXColliderDetector* detector = currentDetector(m_pDisplayManager);
    // Points into the detector, so it is only valid while that display's detector lives.
    return detector ? &detector->getColliderFilter() : nullptr;
}

void GXBone::setColliderFilter(const GXColliderFilter& filter)
{
    GXObject* object = nullptr;
    // Covers every display in the list, current or not; displays without a detector are skipped.
    GXARRAY_FOREACH(m_pDisplayManager->getDecorativeDisplayList(), object)
    {
        if (GXColliderDetector* detector = static_cast<GXDecorativeDisplay*>(object)->getColliderDetector()) {
            detector->setColliderFilter(filter);
        }
    }
}

GXNode* GXBone::getDisplayRenderNode()
{
    return m_pDisplayManager->getDisplayRenderNode();
}

int GXBone::getDisplayRenderNodeType()
{
    return m_pDisplayManager->getDisplayRenderNodeType();
}

}  // namespace gx::extension
