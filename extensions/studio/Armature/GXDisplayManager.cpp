/*
 * Keeps a bone's list of decorative displays and switches which one the bone shows.
 * initDisplayList builds one decorative display per record of the bone data through the factory.
 * addDisplay puts a caller's node into a slot and gives it fresh display data.
 * changeDisplayWithIndex picks a slot, and setCurrentDecorativeDisplay swaps the render node,
 * retaining the new one and releasing the old. The render node, the current decorative display and
 * the display type change together there, while the index is set only in changeDisplayWithIndex
 * and addDisplay.
 */
#include "extensions/studio/Armature/GXDisplayManager.h"

#include "engine/particle_nodes/GXParticleSystem.h"
#include "engine/platform/GXCommon.h"
#include "extensions/studio/Armature/GXArmature.h"
#include "extensions/studio/Armature/GXBone.h"
#include "extensions/studio/Armature/GXDisplayFactory.h"
#include "extensions/studio/Armature/GXSkin.h"

namespace gx::extension {

GXDisplayManager* GXDisplayManager::create(GXBone* bone)
{
    auto* manager = new GXDisplayManager();
    manager->init(bone);
    // The manager is returned autoreleased, so its owner must retain it to keep it.
    manager->autorelease();
    return manager;
}

GXDisplayManager::~GXDisplayManager()
{
    if (m_pDecoDisplayList) {
        m_pDecoDisplayList->release();
    }
    if (m_pDisplayRenderNode) {
        // The render node was retained when it was shown; it is detached from its parent before
        // the reference held here is dropped.
        m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        m_pDisplayRenderNode->release();
    }
}

bool GXDisplayManager::init(GXBone* bone)
{
    m_pBone = bone;
    initDisplayList(bone->getBoneData());
    return true;
}

void GXDisplayManager::initDisplayList(GXBoneData* boneData)
{
    // Calling this again releases the old list and builds a new one. A null boneData still leaves
    // an empty list rather than a null one, which the lookups rely on because they call count()
    // without a null check.
    if (m_pDecoDisplayList) {
        m_pDecoDisplayList->release();
    }
    m_pDecoDisplayList = new GXArray();
    if (!boneData) {
        return;
    }
    GXObject* object = nullptr;
    GXARRAY_FOREACH(&boneData->displayDataList, object)
    {
        GXDecorativeDisplay* decoDisplay = GXDecorativeDisplay::create();
        decoDisplay->setDisplayData(static_cast<GXDisplayData*>(object));
        // Each record gets its display built by the factory before it is listed, so list indices
        // follow the order of displayDataList.
        GXDisplayFactory::createDisplay(m_pBone, decoDisplay);
        m_pDecoDisplayList->addObject(decoDisplay);
    }
}

void GXDisplayManager::addDisplay(GXNode* display, int index)
{
    // A lookup returns null for any index outside the list, negative ones included. On a list of
    // 2, index 5 therefore appends a third display at position 2, not at 5.
    GXDecorativeDisplay* decoDisplay = getDecorativeDisplayByIndex(index);
    if (!decoDisplay) {
        decoDisplay = GXDecorativeDisplay::create();
        m_pDecoDisplayList->addObject(decoDisplay);
    }

    GXDisplayData* displayData = nullptr;
    if (auto* skin = dynamic_cast<GXSkin*>(display)) {
        skin->setBone(m_pBone);
        auto* spriteData = GXSpriteDisplayData::create();
        spriteData->displayName = skin->getDisplayName();
        GXDisplayFactory::initSpriteDisplay(m_pBone, decoDisplay, skin->getDisplayName().c_str(), skin);

        // The new skin sits where the display it replaces sat, or else where
        // the nearest earlier sprite display of the bone sits.
        const GXSpriteDisplayData* placeFrom = dynamic_cast<GXSpriteDisplayData*>(decoDisplay->getDisplayData());
        // This loop runs only when the slot has no data yet. It walks back from the second-to-last
        // entry, skips entries without data and stops at the first one that has data. If that
        // entry is not a sprite, placeFrom becomes null and the skin gets default data. For
        // example, with slot 0 a sprite, slot 1 empty and the new skin appended at 2, i=1 is
        // skipped and i=0 is used.
        for (int i = static_cast<int>(m_pDecoDisplayList->count()) - 2; !decoDisplay->getDisplayData() && i >= 0; --i) {
            GXDisplayData* earlier = getDecorativeDisplayByIndex(i)->getDisplayData();
            if (earlier) {
                placeFrom = dynamic_cast<GXSpriteDisplayData*>(earlier);
                break;
            }
        }
        GXBaseData skinData;
        if (placeFrom) {
            skinData = placeFrom->skinData;
        }
        skin->setSkinData(skinData);
        spriteData->skinData = skinData;
        displayData = spriteData;
    } else if (auto* particleSystem = dynamic_cast<GXParticleSystem*>(display)) {
        displayData = GXParticleDisplayData::create();
        // The particle system leaves the scene graph and the scheduler and draws under the bone's
        // armature.
        GXDisplayFactory::adoptParticleSystem(m_pBone, particleSystem);
    } else if (auto* armature = dynamic_cast<GXArmature*>(display)) {
        displayData = GXArmatureDisplayData::create();
        displayData->displayName = armature->getName();
        armature->setParentBone(m_pBone);
    } else {
        displayData = GXDisplayData::create();
    }

    decoDisplay->setDisplay(display);
    decoDisplay->setDisplayData(displayData);

    // The slot being replaced is the one shown now. Resetting the index to -1 defeats the
    // same-index early return in changeDisplayWithIndex, so the new node is swapped in at once.
    if (index == m_iDisplayIndex) {
        m_iDisplayIndex = -1;
        changeDisplayWithIndex(index, false);
    }
}

void GXDisplayManager::changeDisplayWithIndex(int index, bool force)
{
    // Key frames name display 0 for a bone that is meant to start empty:
    // routine, not a fault worth a user's attention.
    if (index >= static_cast<int>(m_pDecoDisplayList->count())) {
        gxLogDetail("gx: bone '%s' has no display %d", m_pBone->getName().c_str(), index);
        return;
    }
    // force is stored even when the index is unchanged, so calling again with the current index
    // still sets or clears the key-frame lock.
    m_bForceChangeDisplay = force;
    if (index == m_iDisplayIndex) {
        return;
    }
    m_iDisplayIndex = index;
    // A negative index hides the display. The node is detached here and then released in
    // setCurrentDecorativeDisplay.
    if (index < 0) {
        if (m_pDisplayRenderNode) {
            m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        }
        setCurrentDecorativeDisplay(nullptr);
        return;
    }
    setCurrentDecorativeDisplay(getDecorativeDisplayByIndex(index));
}

void GXDisplayManager::setCurrentDecorativeDisplay(GXDecorativeDisplay* decoDisplay)
{
    // Only the shown display keeps fixtures on the armature's body.
    if (m_pCurrentDecoDisplay && m_pCurrentDecoDisplay->getColliderDetector()) {
        m_pCurrentDecoDisplay->getColliderDetector()->setActive(false);
    }
    if (decoDisplay && decoDisplay->getColliderDetector()) {
        decoDisplay->getColliderDetector()->setActive(true);
    }
    m_pCurrentDecoDisplay = decoDisplay;

    // The previous node is released. When it is an armature, it is unhooked from the bone first.
    if (m_pDisplayRenderNode) {
        if (dynamic_cast<GXArmature*>(m_pDisplayRenderNode)) {
            m_pBone->setChildArmature(nullptr);
        }
        m_pDisplayRenderNode->removeFromParentAndCleanup(true);
        m_pDisplayRenderNode->release();
        m_pDisplayRenderNode = nullptr;
    }

    m_pDisplayRenderNode = m_pCurrentDecoDisplay ? m_pCurrentDecoDisplay->getDisplay() : nullptr;
    if (!m_pDisplayRenderNode) {
        m_eDisplayType = GX_DISPLAY_MAX;
        return;
    }

    // An armature display becomes the bone's child armature. A particle system is reset each time
    // it is shown.
    if (auto* armature = dynamic_cast<GXArmature*>(m_pDisplayRenderNode)) {
        m_pBone->setChildArmature(armature);
        armature->setParentBone(m_pBone);
    } else if (auto* particleSystem = dynamic_cast<GXParticleSystem*>(m_pDisplayRenderNode)) {
        particleSystem->resetSystem();
    }
    // Nodes that take colour inherit the bone's displayed colour and opacity, so a display shown
    // later matches one tinted earlier.
    if (auto* rgba = dynamic_cast<GXRGBAProtocol*>(m_pDisplayRenderNode)) {
        rgba->setColor(m_pBone->getDisplayedColor());
        rgba->setOpacity(m_pBone->getDisplayedOpacity());
    }
    // This retain balances the release on the next swap and in the destructor. Visibility follows
    // the manager's flag, so a hidden bone stays hidden across swaps.
    m_pDisplayRenderNode->retain();
    m_pDisplayRenderNode->setVisible(m_bVisible);
    m_eDisplayType = m_pCurrentDecoDisplay->getDisplayData()->displayType;
}

GXDecorativeDisplay* GXDisplayManager::getDecorativeDisplayByIndex(int index) const
{
    if (index < 0 || static_cast<unsigned int>(index) >= m_pDecoDisplayList->count()) {
        return nullptr;
    }
    return static_cast<GXDecorativeDisplay*>(m_pDecoDisplayList->objectAtIndex(static_cast<unsigned int>(index)));
}

void GXDisplayManager::setVisible(bool visible)
{
    // With nothing shown, the flag is left unchanged, so the next display shown uses the earlier
    // visibility.
    if (!m_pDisplayRenderNode) {
        return;
    }
    m_bVisible = visible;
    m_pDisplayRenderNode->setVisible(visible);
}

GXRect GXDisplayManager::getBoundingBox()
{
    return m_pDisplayRenderNode ? m_pDisplayRenderNode->getBoundingBox() : GXRectZero;
}

bool GXDisplayManager::containPoint(const GXPoint& point)
{
    // Only a visible sprite display can be hit; every other display type misses.
    if (!m_bVisible || m_iDisplayIndex < 0) {
        return false;
    }
    if (m_pCurrentDecoDisplay->getDisplayData()->displayType != GX_DISPLAY_SPRITE) {
        return false;
    }
    // A skin is a sprite of its own: test its content rectangle where it is drawn.
    auto* sprite = dynamic_cast<GXSprite*>(m_pCurrentDecoDisplay->getDisplay());
    return sprite && isSpriteContainPoint(sprite, point);
}

bool GXDisplayManager::containPoint(float x, float y)
{
    return containPoint(GXPoint(x, y));
}

// The world point is taken into node space through the inverse of the node-to-world transform,
// then tested against the content rectangle from the origin. For example, if that transform is a
// pure translation by (100,50), point (110,60) maps to (10,10), which is inside a 40×20 sprite.
bool isSpriteContainPoint(GXSprite* sprite, const GXPoint& point, GXPoint* outPoint)
{
    const GXPoint local =
        GXPointApplyAffineTransform(point, GXAffineTransformInvert(sprite->getNodeToWorldTransform()));
    if (outPoint) {
        *outPoint = local;
    }
    const GXSize& size = sprite->getContentSize();
    return GXRect(0, 0, size.width, size.height).containsPoint(local);
}

}  // namespace gx::extension
